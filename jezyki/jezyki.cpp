// gettext with a language per call. glibc looks a text up in the language
// its thread's LC_MESSAGES names (or LANGUAGE's), and a locale must be
// generated to be named. So every lookup is made under C.UTF-8 (always there
// in Debian's libc-bin), set for the calling thread alone (uselocale), in a
// text domain of its own for each language (trojkaty-pl, trojkaty-en) whose
// catalogue stands under the folder's C/LC_MESSAGES/: the language is the
// domain's, any thread may ask for any language, and no locale of that
// language need be generated. LANGUAGE would override C.UTF-8's name, so it
// is taken out of the environment once it has chosen the process's language.
#include "jezyki/jezyki.h"

#include <cstdlib>
#include <cstring>

#if TROJKATY_Z_GETTEXT
#include <langinfo.h>
#include <libintl.h>
#include <locale.h>
#endif

namespace {

Jezyk jezyk_procesu_ = Jezyk::zrodlowy;
bool pisze_utf8_ = false;

#if TROJKATY_Z_GETTEXT
std::string language_na_poczatku;
bool bylo_language = false;
std::string (*folder_katalogow)() = nullptr;

const char* domena(Jezyk jezyk)
{
    return jezyk == Jezyk::pl ? "trojkaty-pl" : "trojkaty-en";
}

// The locale and the domains, made at the first lookup (never under LANG=C's
// command line: its start-up does none of it), once for all threads.
locale_t c_utf8()
{
    static const locale_t c = [] {
        const std::string folder = folder_katalogow != nullptr ? folder_katalogow() : "";
        for (Jezyk jezyk : {Jezyk::pl, Jezyk::en}) {
            (void)bindtextdomain(domena(jezyk), folder.c_str());
            (void)bind_textdomain_codeset(domena(jezyk), "UTF-8");
        }
        return newlocale(LC_MESSAGES_MASK, "C.UTF-8", static_cast<locale_t>(nullptr));
    }();
    return c;
}

// The language a locale name or LANGUAGE's entry names ("pl_PL.UTF-8", "en",
// "en_GB@euro"), `zrodlowy` for any other.
Jezyk jezyk_wpisu(std::string_view wpis)
{
    const std::string_view jezyk = wpis.substr(0, wpis.find_first_of("_.@"));
    Jezyk wynik = Jezyk::zrodlowy;
    return jezyk_z_nazwy(jezyk, wynik) ? wynik : Jezyk::zrodlowy;
}

// As gettext chooses: LANGUAGE's entries in order, unless the locale is C.
Jezyk wybrany(const char* komunikaty, const char* language)
{
    if (komunikaty == nullptr || std::strcmp(komunikaty, "C") == 0 || std::strcmp(komunikaty, "POSIX") == 0)
        return Jezyk::zrodlowy;
    if (language == nullptr || *language == '\0')
        return jezyk_wpisu(komunikaty);
    std::string_view lista = language;
    while (!lista.empty()) {
        const std::size_t koniec = lista.find(':');
        const std::string_view wpis = lista.substr(0, koniec);
        if (wpis == "C" || wpis == "POSIX")
            return Jezyk::zrodlowy;
        if (jezyk_wpisu(wpis) != Jezyk::zrodlowy)
            return jezyk_wpisu(wpis);
        lista = koniec == std::string_view::npos ? std::string_view() : lista.substr(koniec + 1);
    }
    return Jezyk::zrodlowy;
}
#endif

}  // namespace

void przygotuj_jezyki(std::string (*folder)())
{
#if TROJKATY_Z_GETTEXT
    // Only these two: LC_NUMERIC would change printf's decimal point in the files.
    (void)setlocale(LC_CTYPE, "");
    (void)setlocale(LC_MESSAGES, "");
    const char* const language = std::getenv("LANGUAGE");
    bylo_language = language != nullptr;
    if (bylo_language)
        language_na_poczatku = language;
    jezyk_procesu_ = wybrany(setlocale(LC_MESSAGES, nullptr), language);
    // The letters need a terminal that shows them: elsewhere today's texts.
    pisze_utf8_ = std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0;
    if (!pisze_utf8_)
        jezyk_procesu_ = Jezyk::zrodlowy;
    (void)unsetenv("LANGUAGE");
    folder_katalogow = folder;
#else
    (void)folder;
#endif
}

Jezyk jezyk_procesu()
{
    return jezyk_procesu_;
}

void ustaw_jezyk_procesu(Jezyk jezyk)
{
    jezyk_procesu_ = jezyk;
}

bool pisze_utf8()
{
    return pisze_utf8_;
}

const char* tr_w(Jezyk jezyk, const char* id)
{
#if TROJKATY_Z_GETTEXT
    if (jezyk == Jezyk::zrodlowy || c_utf8() == static_cast<locale_t>(nullptr))
        return id;
    const locale_t byl = uselocale(c_utf8());
    const char* const tekst = dgettext(domena(jezyk), id);
    (void)uselocale(byl);
    return tekst;
#else
    (void)jezyk;
    return id;
#endif
}

const char* trn_w(Jezyk jezyk, const char* id, const char* id_mnogie, unsigned long n)
{
#if TROJKATY_Z_GETTEXT
    if (jezyk != Jezyk::zrodlowy && c_utf8() != static_cast<locale_t>(nullptr)) {
        const locale_t byl = uselocale(c_utf8());
        const char* const tekst = dngettext(domena(jezyk), id, id_mnogie, n);
        (void)uselocale(byl);
        return tekst;
    }
#else
    (void)jezyk;
#endif
    return n == 1 ? id : id_mnogie;
}

const char* tr(const char* id)
{
    return tr_w(jezyk_procesu_, id);
}

const char* trn(const char* id, const char* id_mnogie, unsigned long n)
{
    return trn_w(jezyk_procesu_, id, id_mnogie, n);
}

int forma_polska(unsigned long long n)
{
    // 2-4 take the second form except 12-14: 22 trojkaty, 12 trojkatow, 112 trojkatow.
    const unsigned long long jednosci = n % 10, setki = n % 100;
    if (n == 1)
        return 0;
    return jednosci >= 2 && jednosci <= 4 && (setki < 10 || setki >= 20) ? 1 : 2;
}

std::string liczebnik_w(Jezyk jezyk, unsigned long long n, const char* jeden, const char* kilka, const char* wiele)
{
    const std::string liczba = std::to_string(n);
    if (jezyk == Jezyk::zrodlowy) {
        const int forma = forma_polska(n);
        return wstaw(forma == 0 ? jeden : forma == 1 ? kilka : wiele, {liczba});
    }
    return wstaw(trn_w(jezyk, jeden, kilka, static_cast<unsigned long>(n)), {liczba});
}

std::string liczebnik(unsigned long long n, const char* jeden, const char* kilka, const char* wiele)
{
    return liczebnik_w(jezyk_procesu_, n, jeden, kilka, wiele);
}

std::string wstaw(std::string_view wzor, std::initializer_list<std::string_view> wartosci)
{
    std::string wynik;
    std::size_t nastepna = 0;
    for (std::size_t i = 0; i < wzor.size(); ++i) {
        if (wzor[i] != '%' || i + 1 == wzor.size()) {
            wynik += wzor[i];
            continue;
        }
        std::size_t ktora = nastepna++;
        std::size_t j = i + 1;
        if (wzor[j] >= '1' && wzor[j] <= '9' && wzor.substr(j + 1, 2) == "$s") {
            ktora = static_cast<std::size_t>(wzor[j] - '1');
            j += 2;
        } else if (wzor[j] == '%') {
            wynik += '%';
            --nastepna;
            i = j;
            continue;
        } else if (wzor[j] != 's') {
            --nastepna;
            wynik += '%';
            continue;
        }
        if (ktora < wartosci.size())
            wynik += *(wartosci.begin() + ktora);
        i = j;
    }
    return wynik;
}

bool jezyk_z_nazwy(std::string_view nazwa, Jezyk& jezyk)
{
    if (nazwa == "pl")
        jezyk = Jezyk::pl;
    else if (nazwa == "en")
        jezyk = Jezyk::en;
    else
        return false;
    return true;
}

const char* nazwa_jezyka(Jezyk jezyk)
{
    switch (jezyk) {
    case Jezyk::pl:
        return "pl";
    case Jezyk::en:
        return "en";
    case Jezyk::zrodlowy:
        break;
    }
    return "";
}

void przywroc_srodowisko_jezyka()
{
#if TROJKATY_Z_GETTEXT
    if (bylo_language)
        (void)setenv("LANGUAGE", language_na_poczatku.c_str(), 1);
#endif
}
