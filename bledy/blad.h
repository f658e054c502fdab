// The one error a user can cause or meet: its exit status and its one line.
// Every layer throws it; each face catches it in one place and shows it.
#pragma once

#include <string>

// The exit statuses of the command line, which the page's answers follow too.
constexpr int KOD_PLIKU = 1;       // a file or the catalogue could not be read or written
constexpr int KOD_ARGUMENTOW = 2;  // what was asked cannot be done as asked

// Where the command line sends the reader after the line.
enum class Wskazowka {
    brak,             // nothing
    pomoc_ogolna,     // "(zobacz: trojkaty --help)"
    pomoc_polecenia,  // "(zobacz: trojkaty POLECENIE --help)"
};

struct Blad {
    int kod = KOD_ARGUMENTOW;
    std::string komunikat;  // one line; a save of several files: a line for each not written, '\n' between
    Wskazowka wskazowka = Wskazowka::brak;
    // The same fault in the web page's words (UTF-8, Polish letters, what was
    // typed as typed), where the page can meet it; the command line never
    // shows it. "" leaves the page the line.
    std::string po_polsku{};
};

// A fault of what was asked (status 2), with the general help to look at.
[[noreturn]] inline void zle_argumenty(const std::string& komunikat, Wskazowka w = Wskazowka::pomoc_ogolna)
{
    throw Blad{KOD_ARGUMENTOW, komunikat, w, ""};
}

// The same, with the page's words for it.
[[noreturn]] inline void zle_argumenty(const std::string& komunikat, const std::string& po_polsku,
                                       Wskazowka w = Wskazowka::pomoc_ogolna)
{
    throw Blad{KOD_ARGUMENTOW, komunikat, w, po_polsku};
}
