// The extensions' programs: the commands that need libraries the console
// program does not load, built from this file with the features each has
// (program/CMakeLists.txt). trojkaty starts one with its own arguments.
#include "wiersz_polecen/wiersz_polecen.h"

#if TROJKATY_Z_RYSUNKAMI
#include "arkusz/arkusz.h"
#include "arkusz/quiz.h"
#include "rysunek/rysunek.h"
#endif
#if TROJKATY_Z_GEOGEBRA
#include "geogebra/geogebra.h"
#endif
#if TROJKATY_Z_SERWEREM
#include "serwer/serwer.h"
#endif

#include <exception>
#include <stdexcept>
#include <string>

namespace {

// A library's failure becomes the program's one error, with its reason.
#if TROJKATY_Z_RYSUNKAMI
[[noreturn]] void nie_narysowano(const std::exception& blad)
{
    throw Blad{KOD_PLIKU, std::string("Nie mozna narysowac figur: ") + blad.what()};
}

std::vector<Plik> rysunki(const Katalog& katalog, const Zapis& zapis, double skala)
{
    try {
        return rysunki_zapisu(katalog, zapis, skala);
    } catch (const std::logic_error& blad) {
        throw Blad{KOD_ARGUMENTOW, blad.what()};
    } catch (const std::exception& blad) {
        nie_narysowano(blad);
    }
}

// A screen's figure that does not fit is no fault of what was asked.
Plik rysunek_na_ekran(const Katalog& katalog, int numer)
{
    try {
        return rysunek_ekranu(katalog, numer);
    } catch (const std::exception& blad) {
        nie_narysowano(blad);
    }
}

std::string arkusz(const Katalog& katalog, const UstawieniaArkusza& ustawienia, std::string& pdf, std::string& klucz,
                   std::string* uwaga)
{
    // Another font than the one the pages are measured for would spoil them unseen.
    const std::string czcionka = brak_czcionki_arkusza();
    if (!czcionka.empty())
        throw Blad{KOD_PLIKU, czcionka};
    try {
        return arkusz_pdf(katalog, ustawienia, pdf, klucz, uwaga);
    } catch (const std::exception& blad) {
        throw Blad{KOD_PLIKU, std::string("Nie mozna utworzyc arkusza: ") + blad.what()};
    }
}

std::string quiz(const Katalog& katalog, const UstawieniaArkusza& ustawienia, FormatQuizu format, std::string& tresc,
                 std::string* uwaga)
{
    try {
        return arkusz_quiz(katalog, ustawienia, format, tresc, uwaga);
    } catch (const std::exception& blad) {
        throw Blad{KOD_PLIKU, std::string("Nie mozna utworzyc quizu: ") + blad.what()};
    }
}
#endif

#if TROJKATY_Z_GEOGEBRA
std::vector<Plik> geogebra(const std::vector<Konstrukcja>& konstrukcje)
{
    try {
        return pliki_ggb(konstrukcje);
    } catch (const std::exception& blad) {
        throw Blad{KOD_PLIKU, std::string("Nie zapisano plikow .ggb: ") + blad.what()};
    }
}
#endif

#if TROJKATY_Z_SERWEREM
std::string serwer(const Katalog& katalog, const Rozszerzenia& r, const ZapytanieSerwera& z)
{
    UstawieniaSerwera u;
    u.adres = z.adres;
    u.port = z.port;
    return uruchom_serwer(
        katalog, [&](const Zapytanie& zapytanie) { return w_pamieci(katalog, r, zapytanie); }, u);
}
#endif

}  // namespace

int main(int argc, char** argv)
{
    Program program;
#if TROJKATY_Z_RYSUNKAMI
    program.rozszerzenia.rysunki = rysunki;
    program.rozszerzenia.rysunek_ekranu = rysunek_na_ekran;
    program.rozszerzenia.arkusz_pdf = arkusz;
    program.rozszerzenia.arkusz_quiz = quiz;
#endif
#if TROJKATY_Z_GEOGEBRA
    program.rozszerzenia.pliki_ggb = geogebra;
#endif
#if TROJKATY_Z_SERWEREM
    program.rozszerzenia.serwer = serwer;
#endif
    std::string dane;
    const int kod = argc > 1 ? wykonaj_polecenie(argc, argv, program, dane) : 2;
    return kod == URUCHOM_PRZEGLADARKE ? 2 : kod;  // the browser is not here
}
