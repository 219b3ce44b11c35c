/*
 * Produces the two texts the command prints about itself, its version and its usage, as whole
 * strings that end in a newline, so a caller can write them as they are. The usage text is fixed
 * apart from one spot: the file names offered for -o, which OutputNames assembles from the codec's
 * registry each time the text is asked for. No game folder or parsed option is needed for either
 * text.
 */
#include "Options.h"
#include "codec/Format.h"

// PELMORA_VERSION comes from the project's version in the build.

namespace pelmora::render {

// PELMORA_VERSION has to be defined by the build as something that can be appended to a
// std::string, such as a string literal; without the definition this does not compile. The leading
// std::string is what makes + join text, as two bare literals cannot be added.
std::string VersionText() {
    return std::string("pelmora-render ") + PELMORA_VERSION + "\n";
}

namespace {
// "OUT.bmp|OUT.png|OUT.gif|OUT.webp": every format of the codec's registry.
std::string OutputNames() {
    // Starts empty, and that emptiness is what the loop uses to recognise the first format, which
    // gets no bar in front of it. With no format registered the result would be an empty string
    // and the usage line would show -o followed by a blank.
    std::string names;
    // The order of the registry is the order shown. Each format contributes its first extension,
    // so further spellings of the same format do not appear, and a format has to list at least
    // one, because front() of an empty list is undefined. With bmp and then png the string grows
    // from "OUT.bmp" to "OUT.bmp|OUT.png".
    for (const TImageFormat* format : AllFormats())
        names += (names.empty() ? "OUT." : "|OUT.") + std::string(format->Extensions().front());
    // There is no bar at the end, so the text that follows in HelpText can supply its own
    // separator before --frames.
    return names;
}
} // namespace

// Defaults, ranges and names are typed into the text and not read from the code that applies them,
// so a changed default or a new option has to be edited here too. The same holds for formats: a
// newly registered one appears in the usage line by itself, but the description of -o further down
// names its endings by hand. Some figures depend on each other: 128 times scale 4 is 512, so in
// the default 338x256 picture 87 pixels are lost at the left and right and 128 at the top and
// bottom.
std::string HelpText() {
    // The text is two raw literals with OutputNames() between them, and since that is a
    // std::string, + joins all three. Inside a raw literal line breaks, quotes and spaces are
    // printed as typed, so the columns are aligned by hand and backslashes would not act as
    // escapes. A closing parenthesis directly followed by a double quote ends the literal, so the
    // help wording must not contain that pair. The first literal stops right after "(-o " and the
    // second opens with the blank and bar before --frames.
    return R"(Usage: pelmora-render [--game DIR] [--character FILE.plm] [--action N|NAME]
                      [--direction N] [--scale 1|2|4] [--frame N] [--size WxH|fit]
                      [--background COLOR]
                      (-o )" +
           OutputNames() + R"( | --frames FIRST.png |
                       --export FIRST.bmp | --sheet OUT.png [--json OUT.json])
                      [--all-actions] [--all-directions] [--transparent] [--quiet]
                      [--delay MS] [--loop N] [--trim [--margin PX]] [--hue GROUP:VALUE]...
                      [--each-animation GROUP]... [--jobs N] [--resume] [--json INDEX.json]
       pelmora-render [--game DIR] --list-actions
       pelmora-render [--game DIR] --list-hues

Draws the Pelmora viewer's characters without a window: one view, an animated GIF or
WebP, the viewer's BMP export series, or sprite sheets. Pictures are composed exactly as
the viewer composes them, so a character looks the same in both.

Game and character:
  --game DIR          the game folder, opened as the viewer opens its own: uo.cfg, the
                      game files, pelmora.dat and its colour files (default: the current
                      folder)
  --character FILE    a character file applied as "&Load Character" applies it (default:
                      group 0 on its first animation, the other groups on "none", no tints)

View:
  --action N|NAME     an action: its index in the catalogue (default 0) or its name in
                      any letter case, as --list-actions shows them; an index or name
                      the catalogue does not have is a usage error
  --direction N       0 to 7, or a name: Down, Down-Left, Left, Up-Left, Up, Up-Right,
                      Right, Down-Right (any letter case); default 1, Down-Left
  --scale 1|2|4       enlargement of the 128x128 canvas (default 2; sheets: 1)
  --frame N           the frame counter, 0 or more (default 0); each layer shows frame N
                      modulo its own frame count. For -o with a single picture only
  --size WxH|fit      the picture's size, the enlarged canvas centred in it (default
                      338x256, the viewer's start view, which is too small for x4: its
                      512x512 canvas is cut off on every side; sheet tiles: 128x128 times
                      the scale, so a tile holds exactly the enlarged canvas). fit: 128x128
                      times the scale, the whole enlarged canvas, for -o as for sheets
  --background COLOR  a decimal colour 0x00BBGGRR (red in the low byte, e.g. 255 is red)
                      or #RRGGBB (default 0, black)

Output, exactly one of:
  -o FILE             one picture: FILE.bmp as a 24-bit BMP in the export's layout, or
                      FILE.png; or, for FILE.gif and FILE.webp, the animated picture of
                      the action and direction: frames 0 to n-1, n being the largest
                      frame count among the layers drawn (as for --sheet), looping. A
                      GIF frame holds at most 255 colours: a frame with more has them
                      reduced (a note on standard error says by how much at most); WebP
                      is lossless
  --frames FIRST      the frames an animated -o holds, one picture each: FIRST less its
                      extension followed by _000, _001, ... (as many digits as the last
                      frame needs, at least three) and FIRST's format's ending; the
                      window's "PNG frames" export
  --export FIRST      the series the viewer's "&Export Animation..." writes on a 24-bit
                      screen: FIRST, then FIRST less its last four characters followed by
                      -1.bmp, -2.bmp, ... As in the viewer, the number of files is the
                      frame count of the entry of the first group's first animation
                      (no action or direction added), whatever the action shown
  --sheet FILE.png    every frame of the action side by side in one row. A row holds
                      frames 0 to n-1, n being the largest frame count among the layers
                      drawn for that action and direction (the mount of a mounted action
                      and each group's shown animation; at least 1). The sheet is as wide
                      as its longest row; shorter rows end in background tiles
  --json FILE         with --sheet: a JSON description of the sheet: each tile's x, y, w,
                      h with its action (index, name), direction (index, name) and frame,
                      the names of all actions and directions, and the anchor point (the
                      feet) within a tile

Batches:
  --all-actions       every action of the catalogue: a sheet stacks one block of rows per
                      action, top to bottom; --export writes one series per action
  --all-directions    all eight directions, 0 to 7: one sheet row per direction within
                      each block; --export writes one series per direction
  With either flag, each --export series is named FIRST with _aA_dD put before its last
  four characters (A the action, D the direction): walk.bmp gives walk_a0_d1.bmp,
  walk_a0_d1-1.bmp, ..., walk_a0_d2.bmp, ...; an animated -o writes one file per action
  and direction, _aA_dD put before its extension: walk.gif gives walk_a0_d1.gif, ...

Every animation of a group:
  --each-animation GROUP
                      GROUP (its index from 0 or its name, any letter case) shows each of
                      its animations in turn, the other groups as --character and --hue
                      have them, and the output (-o, --export or --sheet, with
                      --all-actions and --all-directions) is written for each. Names gain
                      the animation's name made safe (ASCII letters, digits, - and _ kept,
                      every other byte _) before any _aA_dD tag: out.gif gives
                      out_Long_cloak_a0_d1.gif; a safe name already taken gets -2, -3, ...
                      An animation with no entry for an action and direction is skipped and
                      counted, never drawn as an empty picture. Repeatable
  --jobs N            draws and encodes N files at once (default: one per core); the files
                      are the same whatever N
  --resume            files that exist are not drawn again (every file is written under a
                      temporary name and renamed, so one that exists is whole; an export
                      series only when all of its files exist)
  --json FILE         with --each-animation: an index of the files written: group,
                      animation, action, direction, file, frames and, where known, the
                      bounds of the figure
  A summary follows on standard error (files, bytes, seconds, skipped, absent) unless
  --quiet. Ctrl+C stops a batch after the files in hand, with the summary and status 130.

Animations (-o FILE.gif or FILE.webp; --trim and --margin also --frames and --sheet):
  --delay MS          each frame's time in milliseconds, 0 to 655350 (default 150, the
                      viewer's pace); GIF keeps hundredths of a second, so 80 is 8
  --loop N            the file's loop count, 0 to 65535; 0 (the default) loops for ever
  --trim              one crop for all frames: the smallest rectangle holding every pixel
                      the layers drew in any frame (the whole picture if none drew any); for
                      a sheet one crop for all tiles
  --margin PX         with --trim: the crop grown by PX pixels (0 to 256, default 0) on each
                      side, within the picture, as the window's "Trimmed ... with a margin"

Game hues (the game's hues.mul, found like a game file):
  --hue GROUP:VALUE   dyes a group (its index from 0, in catalogue order) with a game hue:
                      VALUE a hue number in decimal or 0x hexadecimal, plus 0x8000 (32768)
                      for a partial hue, which dyes only the greys; 0 takes a hue away. A hue
                      replaces the group's tint, also one from --character; repeatable, the
                      last one for a group wins. A hue the table does not hold is drawn
                      undyed, with a warning
  --list-hues         prints every hue of the table: number, hexadecimal number and name

Other:
  --list-actions      prints the catalogue's actions, one "INDEX NAME" line each, and
                      draws nothing
  --transparent       PNG, GIF and WebP output: alpha 0 exactly where no layer drew,
                      whatever the colours (a figure pixel of the background's colour stays
                      opaque); the hidden pixels keep the background colour
  --quiet             no progress line (one is shown for exports, sheets and batches only
                      when standard error is a terminal) and no batch summary
  --help              this text
  --version           the version

Exit status: 0 done; 1 a failure, its message on standard error; 2 a usage error;
130 a batch stopped by Ctrl+C.
)";
}

} // namespace pelmora::render
