// The extensions' programs: the commands that need libraries the console
// program does not load, built from this file with the features each has
// (program/CMakeLists.txt). trojkaty starts one with its own arguments.
#include "jezyki/jezyki.h"
#include "pliki/pliki.h"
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

#include <string>

namespace {

#if TROJKATY_Z_RYSUNKAMI
void arkusz(const Katalog& katalog, const UstawieniaArkusza& ustawienia, std::string& pdf, std::string& klucz,
            std::string* uwaga)
{
    // Another font than the one the pages are measured for would spoil them unseen.
    sprawdz_czcionke_arkusza();
    arkusz_pdf(katalog, ustawienia, pdf, klucz, uwaga);
}

std::string quiz(const Katalog& katalog, const UstawieniaArkusza& ustawienia, FormatQuizu format, std::string* uwaga)
{
    // The figures are measured with the sheet's font too.
    sprawdz_czcionke_arkusza();
    return arkusz_quiz(katalog, ustawienia, format, uwaga);
}
#endif

#if TROJKATY_Z_SERWEREM
void serwer(const Katalog& katalog, const Rozszerzenia& r, const ZapytanieSerwera& z)
{
    UstawieniaSerwera u;
    u.adres = z.adres;
    u.port = z.port;
    uruchom_serwer(
        katalog, [&](const Zapytanie& zapytanie) { return w_pamieci(katalog, r, zapytanie); }, u);
}
#endif

}  // namespace

int main(int argc, char** argv)
{
    przygotuj_jezyki([] { return folder_jezykow(TROJKATY_JEZYKI_OD_PROGRAMU); });
    Program program;
#if TROJKATY_Z_RYSUNKAMI
    program.rozszerzenia.rysunki = rysunki_zapisu;
    program.rozszerzenia.rysunek_ekranu = rysunek_ekranu;
    program.rozszerzenia.figura_ekranu = figura_ekranu;
    program.rozszerzenia.arkusz_pdf = arkusz;
    program.rozszerzenia.arkusz_quiz = quiz;
#endif
#if TROJKATY_Z_GEOGEBRA
    program.rozszerzenia.pliki_ggb = pliki_ggb;
#endif
#if TROJKATY_Z_SERWEREM
    program.rozszerzenia.serwer = serwer;
#endif
    std::string dane;
    const int kod = argc > 1 ? wykonaj_polecenie(argc, argv, program, dane) : 2;
    return kod == URUCHOM_PRZEGLADARKE ? 2 : kod;  // the browser is not here
}
