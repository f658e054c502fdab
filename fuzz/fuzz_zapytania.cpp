// A request's path and parameters as the page gets them (decoded bytes of
// any value), answered by odpowiedz() with a stand-in command line: the
// answer is 200, 400 or 404, its HTML is valid UTF-8 without markup from the
// request, and a download carries its name.
#include "serwer/serwer.h"

#include <charconv>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace {

void przerwij_gdy(bool blad)
{
    if (blad)
        __builtin_trap();
}

// Searches by a plain rule, files named after the request: enough for every
// branch of the pages.
Wynik zastepstwo(const Zapytanie& z)
{
    Wynik w;
    if (const auto* s = std::get_if<ZapytanieSzukania>(&z)) {
        for (int i = 1; i <= ROZMIAR_KATALOGU; i += static_cast<int>(s->filtry.size()) + 1)
            w.numery.push_back(i);
        if (s->filtry.size() % 5 == 4)
            throw Blad{KOD_ARGUMENTOW, "Za duzo filtrow"};
    } else {
        const std::string nazwa = "trojkat_" + std::to_string(SkrotZapytania{}(z) % 1000);
        w.pliki = {{nazwa + ".zir", "z"}, {nazwa + ".svg", "s"}};
    }
    return w;
}

bool utf8(const std::string& t)
{
    for (std::size_t i = 0; i < t.size();) {
        const auto b = static_cast<unsigned char>(t[i]);
        const std::size_t n = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 0;
        if (n == 0 || i + n > t.size())
            return false;
        for (std::size_t k = 1; k < n; ++k) {
            if ((static_cast<unsigned char>(t[i + k]) & 0xC0) != 0x80)
                return false;
        }
        i += n;
    }
    return true;
}

Katalog katalog()
{
    Katalog k;
    for (int i = 0; i < ROZMIAR_KATALOGU; ++i) {
        k.bok_a1[i] = 5 + i % 7;
        k.bok_a2[i] = 9 + i % 11;
        k.wys_ha[i] = 12;
    }
    return k;
}

}  // namespace

// The input: the path up to the first line end, then lines "name=value".
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dane, std::size_t rozmiar)
{
    static const KatalogStron STRONY(katalog());
    const std::string wejscie(reinterpret_cast<const char*>(dane), rozmiar);
    const std::size_t koniec = wejscie.find('\n');
    const std::string sciezka = wejscie.substr(0, koniec);
    Parametry parametry;
    for (std::size_t p = koniec; p != std::string::npos && p < wejscie.size();) {
        const std::size_t nastepny = wejscie.find('\n', p + 1);
        const std::string linia =
            wejscie.substr(p + 1, nastepny == std::string::npos ? std::string::npos : nastepny - p - 1);
        const std::size_t rowna = linia.find('=');
        parametry.emplace_back(linia.substr(0, rowna), rowna == std::string::npos ? "" : linia.substr(rowna + 1));
        p = nastepny;
    }
    const OdpowiedzStrony o = odpowiedz(STRONY, zastepstwo, sciezka, parametry);
    przerwij_gdy(o.status != 200 && o.status != 400 && o.status != 404);
    if (o.typ.compare(0, 9, "text/html") == 0) {
        przerwij_gdy(!utf8(o.tresc));
        przerwij_gdy(o.tresc.find("<script") != std::string::npos || o.tresc.find("<x") != std::string::npos);
    }
    // Shown in a page, not downloaded: the pages, their style and the sheet's picture.
    przerwij_gdy(
        o.nazwa_pliku.empty()
        != (o.typ.compare(0, 9, "text/html") == 0 || o.typ.compare(0, 8, "text/css") == 0 || o.typ == "image/png"));
    return 0;
}
