// Writes the starting corpus of catalogue_fuzz into the folder given: small inputs of the
// form "catalogue \0 colour file \0 character file".

#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>

namespace {
using namespace std::string_literals;

const std::string Seeds[] = {
    // A whole outfit: actions, two groups, hexadecimal numbers, colours and a saved character.
    "; Pelmora catalogue\r\n+\r\n\"First action\",0,-1\r\n\"Mounted action\",5,3\r\n"
    "+ groups follow\r\n; Body, body.txt\r\n\"Body one\",100,0\r\n\"Body two\",$C8,0\r\n"
    "; Hat, \"\"\r\n\"Hat one\",$3E8,0\r\nnone,0,0\r\n\r\n+\r\nignored\r\n"
    "\0"
    "[Body colours]\r\n(0,0,0)\r\n(10,20,30)\r\n(40,50,60)\r\n(0,0,0)\r\n(255,0,0)\r\n"
    "[1 2 3]\r\n(256,-1,0)\r\n"
    "\0"
    "Body,\"Body two\",1971210\r\nHat,\"Hat one\",$FF\r\nHat,none,0\r\n"s,
    // Quoted names with commas, blanks and doubled quotes.
    "+\n\"A \"\"b\"\", c\",1,2\n+\n;\t\"G, 1\" , x.txt\n\"N \"\"q\"\"\",1,2\n\0"
    "(1,0,0)\n\0"
    "\"G, 1\",\"N \"\"q\"\"\",-3\n"s,
    // Failures: a name with a blank, a short group line, a bad colour, a bad tint.
    "+\r\nLong Sword,10,0\r\n\0(a,b,c)\r\n\0Body\r\n"s,
    "+\r\n+\r\n; Body\r\n\0\0\r\n"s,
    "+\r\n+\r\nn,1,2\r\n;g,f\r\n"s,
    "+\r\n+\r\n;g,\"\"\r\nn,1,2\r\n\0(0,0,0)\r\n(7,0,0)\r\n\0g,n,x7\r\ng,n\r\n"s,
    // Fourth fields: file names in any case, notes, numbers; a hue, then a file cut short.
    "+\r\nw,0,-1,anim2\r\n+\r\n;g,\"\"\r\nn,1,2,more\r\nm,1,2,\"shirt and sleeves\"\r\n"
    "o,1,2,ANIM3\r\np,1,2,uop\r\nq,1,2,7\r\n\0(9,0,0)\r\n\0g,m,0,1153\r\ng,o,0,note\r\ng,p"s,
};
} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: catalogue_fuzz_seeds <corpus folder>\n";
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    std::filesystem::create_directories(folder);
    int n = 0;
    for (const auto& seed : Seeds) {
        std::ofstream out(folder / ("seed-" + std::to_string(n++)), std::ios::binary);
        out << seed;
        if (!out) {
            std::cerr << "cannot write the seed corpus\n";
            return 1;
        }
    }
    return 0;
}
