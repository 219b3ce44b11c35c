/*
 * A small recursive parser that turns JSON text into a tree of TJson values for tests to look
 * into. Parse starts at position 0 and ParseValue calls itself for nested arrays and objects; all
 * helpers share the position `at` by reference, each leaving it just past what it has read. Errors
 * in the text surface as exceptions, while the field lookups and Int are lenient and give null or
 * 0 for what is absent.
 */
#pragma once

#include <cstdlib>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace pelmora::fixture {

// Just enough JSON to read the sheets' descriptions back: objects, arrays, strings (with the
// escapes the renderer writes), numbers, true, false and null. A malformed text throws.
struct TJson {
    // Tells which of the fields below holds the value; the others keep their defaults.
    enum TKind { Null, Bool, Number, String, Array, Object } Kind = Null;
    double Num = 0;
    bool Flag = false;
    std::string Text;
    std::vector<TJson> Items;
    std::map<std::string, TJson> Fields;

    // Cuts the fraction off, so 2.9 gives 2; a value that is no number gives 0.
    int Int() const { return static_cast<int>(Num); }
    // Strings, numbers and the other plain values have no fields and so count as 0.
    std::size_t Size() const { return Kind == Array ? Items.size() : Fields.size(); }
    // Throws std::out_of_range past the end, unlike the lookup by name.
    const TJson& operator[](std::size_t i) const { return Items.at(i); }
    const TJson& operator[](const char* name) const {
        // Static because a reference to it is returned. It is null and has no fields, so a chain
        // of names through an absent object still ends in null.
        static const TJson missing;
        const auto found = Fields.find(name);
        return found == Fields.end() ? missing : found->second;
    }

    static TJson Parse(const std::string& text) {
        std::size_t at = 0;
        TJson value = ParseValue(text, at);
        SkipSpace(text, at);
        // Without this check a valid value followed by stray text would pass.
        if (at != text.size()) throw std::runtime_error("JSON: text after the value");
        return value;
    }

private:
    static void SkipSpace(const std::string& s, std::size_t& at) {
        while (at < s.size() && (s[at] == ' ' || s[at] == '\n' || s[at] == '\r' || s[at] == '\t'))
            ++at;
    }
    static void Expect(const std::string& s, std::size_t& at, char c) {
        SkipSpace(s, at);
        // The message names the character that was awaited, not the one found.
        if (at >= s.size() || s[at] != c) throw std::runtime_error(std::string("JSON: ") + c);
        ++at;
    }
    // Code comes from four hex digits, so it is at most 0xFFFF and three bytes are enough. For
    // example 0xE9 becomes C3 A9, and 0x20AC becomes E2 82 AC.
    static void PutUtf8(std::string& out, unsigned code) {
        if (code < 0x80) {
            out += static_cast<char>(code);
        } else if (code < 0x800) {
            out += static_cast<char>(0xC0 | (code >> 6));
            out += static_cast<char>(0x80 | (code & 0x3F));
        } else {
            out += static_cast<char>(0xE0 | (code >> 12));
            out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (code & 0x3F));
        }
    }
    static std::string ParseString(const std::string& s, std::size_t& at) {
        Expect(s, at, '"');
        std::string out;
        while (at < s.size() && s[at] != '"') {
            if (s[at] != '\\') {
                out += s[at++];
                continue;
            }
            // A backslash at the very end leaves nothing to read; the closing Expect then throws.
            if (++at >= s.size()) break;
            const char e = s[at++];
            if (e == 'u') {
                if (at + 4 > s.size()) break;
                PutUtf8(out, static_cast<unsigned>(std::stoul(s.substr(at, 4), nullptr, 16)));
                at += 4;
            } else {
                // Apart from n, t and r an escaped character stands for itself, as a quote or a
                // backslash does.
                out += e == 'n' ? '\n' : e == 't' ? '\t' : e == 'r' ? '\r' : e;
            }
        }
        Expect(s, at, '"');
        return out;
    }
    static TJson ParseValue(const std::string& s, std::size_t& at) {
        SkipSpace(s, at);
        if (at >= s.size()) throw std::runtime_error("JSON: no value");
        TJson v;
        const char c = s[at];
        if (c == '{') {
            v.Kind = Object;
            ++at;
            SkipSpace(s, at);
            // At the end of the text s[at] is the terminating zero, so the test is merely false
            // and ParseString throws.
            if (s[at] == '}') return ++at, v;
            for (;;) {
                std::string name = ParseString(s, at);
                Expect(s, at, ':');
                // A name that occurs twice keeps its last value.
                v.Fields[name] = ParseValue(s, at);
                SkipSpace(s, at);
                if (s[at] == '}') return ++at, v;
                Expect(s, at, ',');
            }
        }
        if (c == '[') {
            v.Kind = Array;
            ++at;
            SkipSpace(s, at);
            if (s[at] == ']') return ++at, v;
            for (;;) {
                v.Items.push_back(ParseValue(s, at));
                SkipSpace(s, at);
                if (s[at] == ']') return ++at, v;
                // Another value must follow a comma, so [1,] throws at the bracket.
                Expect(s, at, ',');
            }
        }
        if (c == '"') {
            v.Kind = String;
            v.Text = ParseString(s, at);
            return v;
        }
        // Only the word's own length is compared; letters stuck to it are left for the caller,
        // which then throws.
        for (const char* word : {"true", "false", "null"})
            if (s.compare(at, std::string(word).size(), word) == 0) {
                at += std::string(word).size();
                v.Kind = word[0] == 'n' ? Null : Bool;
                v.Flag = word[0] == 't';
                return v;
            }
        char* end = nullptr;
        // strtod sets end to the first character it cannot use: for "12," it stops at the comma
        // and the position moves on by 2. If end has not moved there was no number.
        v.Num = std::strtod(s.c_str() + at, &end);
        if (end == s.c_str() + at) throw std::runtime_error("JSON: bad value");
        v.Kind = Number;
        at = static_cast<std::size_t>(end - s.c_str());
        return v;
    }
};

} // namespace pelmora::fixture
