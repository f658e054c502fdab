// The program's languages: every text written for a person is looked up in
// the catalogues (po/pl.po, po/en.po) through glibc's gettext. The message
// ids are the texts as they were, Polish without its letters: with LANG=C, a
// locale with no catalogue, or a build without libintl, every byte is as it was.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

// `zrodlowy`: the message ids themselves (no catalogue applies).
enum class Jezyk { zrodlowy, pl, en };

// Marks a text xgettext should collect where it is only named (a table's
// cell); it is looked up where it is written, with tr().
#define N_(tekst) tekst

// Once at the start of each main, before any thread: the locale's character
// type and messages (never its numbers: printf's digits stay as they are),
// the process's language (jezyk_procesu); `folder` gives the catalogues'
// folder (folder_jezykow, pliki/pliki.h; the tests name the build tree's),
// asked for only at the first lookup, so that LANG=C's start-up looks for none.
void przygotuj_jezyki(std::string (*folder)());
// The console browser's screens keep their bytes under every locale: it
// sets the ids' language for what it shows.
void ustaw_jezyk_procesu(Jezyk jezyk);
// Whether the terminal takes UTF-8 (LC_CTYPE's character set): what was typed
// may be shown in its own letters.
bool pisze_utf8();

// The language of the process: LANGUAGE's first of pl and en, else
// LC_ALL/LC_MESSAGES/LANG's, under a UTF-8 locale; `zrodlowy` under C or POSIX,
// another language, or another character set.
Jezyk jezyk_procesu();

// A text in the process's language; what gettext returns lives as long as the program.
const char* tr(const char* id);
// The plural form for `n` (Polish has three: 1 trojkat, 2 trojkaty, 5 trojkatow).
const char* trn(const char* id, const char* id_mnogie, unsigned long n);
// The same in a language chosen per request (a worksheet's --jezyk, the
// page's ?jezyk=), safe from many threads at once.
const char* tr_w(Jezyk jezyk, const char* id);
const char* trn_w(Jezyk jezyk, const char* id, const char* id_mnogie, unsigned long n);

// `n` with its noun: "%s trojkat" and "%s trojkaty" are the message ids
// (ngettext's two), `wiele` Polish's third form ("%s trojkatow"), used where no
// catalogue applies, so that today's texts keep all three; the catalogue has
// each language's own forms (Polish: 1 trojkat, 2-4 and 22 trojkaty, 5 and 12
// trojkatow, with their letters).
std::string liczebnik(unsigned long long n, const char* jeden, const char* kilka, const char* wiele);
std::string liczebnik_w(Jezyk jezyk, unsigned long long n, const char* jeden, const char* kilka, const char* wiele);
// Polish's rule alone: which of the three forms `n` takes (0, 1 or 2), as the
// catalogue's Plural-Forms says.
int forma_polska(unsigned long long n);

// A translated pattern filled in: "%s" takes the next value, "%2$s" the
// second (a translation may reorder them), "%%" is '%'.
std::string wstaw(std::string_view wzor, std::initializer_list<std::string_view> wartosci);

// The languages one may name (--jezyk, jezyk=), and their names.
constexpr const char* NAZWY_JEZYKOW = "pl, en";
// "pl" or "en" into `jezyk`; false for anything else.
bool jezyk_z_nazwy(std::string_view nazwa, Jezyk& jezyk);
// "pl", "en"; "" for `zrodlowy`.
const char* nazwa_jezyka(Jezyk jezyk);
// The language a request names none in: the process's, its ids being Polish.
inline Jezyk jezyk_domyslny()
{
    return jezyk_procesu() == Jezyk::en ? Jezyk::en : Jezyk::pl;
}

// Puts LANGUAGE back into the environment as it was at the start (it is taken
// out so that gettext's lookups follow the language asked for): before exec.
void przywroc_srodowisko_jezyka();
