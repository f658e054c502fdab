// Writes the SVG pictures of the README's example (triangle 57 with triangle
// 312 beside it, upper bases 4, 4 and 6) into the folder given, from the
// catalogue in Dane/ of the working folder, and prints the paths written.
#include "catalogue/catalogue.h"
#include "export/export.h"

#include <iostream>
#include <string>
#include <vector>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::cerr << "Uzycie: rysunki_svg FOLDER\n";
        return 2;
    }
    const std::string folder = argv[1];
    Katalog katalog;
    const std::string blad = odczyt_zbiorow_a1_a2_ha("Dane", katalog);
    if (!blad.empty()) {
        std::cerr << blad << '\n';
        return 1;
    }
    std::vector<Plik> rysunki;
    for (const Zapis& zapis : {Zapis{57, 312, -1, {}}, Zapis{-1, -1, 57, {4, 4, 6}}}) {
        for (const Konstrukcja& konstrukcja : konstrukcje(katalog, zapis)) {
            const std::string& zir = konstrukcja.nazwa_pliku;
            rysunki.push_back({zir.substr(0, zir.rfind('.')) + ".svg", tresc_svg(konstrukcja)});
        }
    }
    const std::vector<std::string> bledy = zapisz_pliki(rysunki, folder);
    for (const std::string& b : bledy)
        std::cerr << b << '\n';
    if (!bledy.empty())
        return 1;
    for (const Plik& rysunek : rysunki)
        std::cout << folder << '/' << rysunek.nazwa << '\n';
    return 0;
}
