// The tables for scripts, written straight into a buffer, against their fields
// made by the catalogue's own texts, on records the shipped catalogue lacks:
// the widest numbers the data model allows, an area with ".5", whole heights,
// and the fractions with no whole part that only zero records give.
#include "katalog/katalog.h"
#include "polecenia/polecenia.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

struct Rekord {
    int a1, a2, ha;
};

// The fifteen fields of a row by ulamek_tekst, pole_dokladnie and to_string.
std::vector<std::string> pola(int numer, const Miary& m)
{
    const auto niewlasciwy = [](const Ulamek& u) {
        return u.licznik == 0
            ? std::vector<std::string>{std::to_string(u.calosc), "1"}
            : std::vector<std::string>{std::to_string(std::int64_t{u.calosc} * u.mianownik + u.licznik),
                                       std::to_string(u.mianownik)};
    };
    std::vector<std::string> w = {std::to_string(numer),    std::to_string(m.bok_a1), std::to_string(m.bok_a2),
                                  std::to_string(m.wys_ha), std::to_string(m.bok_a),  std::to_string(m.bok_b),
                                  std::to_string(m.bok_c),  ulamek_tekst(m.hb),       ulamek_tekst(m.hc),
                                  std::to_string(m.obwod),  pole_dokladnie(m)};
    for (const Ulamek& u : {m.hb, m.hc})
        for (const std::string& p : niewlasciwy(u))
            w.push_back(p);
    return w;
}

TEST(TabeleDlaSkryptow, PoleWPoleJakTekstyKatalogu)
{
    const Rekord rekordy[] = {
        {32767, 32767, 32767},  // every product at the edge of 32 bits
        {3, 3, 4},              // the first triangle: 4 4/5
        {5, 12, 9},             // an odd product: the area with ".5"
        {1, 0, 0},              // refused by the catalogue's check: "0/1", and "0/0" onto a zero side
        {9, 16, 12},            // a right triangle: whole heights
        {46340, 1, 1},          // a long base over a low height
    };
    Katalog k;
    std::vector<int> numery;
    for (std::size_t i = 0; i < std::size(rekordy); ++i) {
        k.bok_a1[i] = rekordy[i].a1;
        k.bok_a2[i] = rekordy[i].a2;
        k.wys_ha[i] = rekordy[i].ha;
        numery.push_back(static_cast<int>(i) + 1);
    }
    const char* const nazwy[] = {"numer", "a1",         "a2",           "ha",         "a",
                                 "b",     "c",          "hb",           "hc",         "obwod",
                                 "pole",  "hb_licznik", "hb_mianownik", "hc_licznik", "hc_mianownik"};
    std::string csv, json = "[\n";
    for (const char* n : nazwy)
        csv += std::string(csv.empty() ? "" : ",") + n;
    csv += "\n";
    for (const int numer : numery) {
        const std::vector<std::string> w = pola(numer, oblicz_boki_wys(k, numer));
        json += "  {";
        for (std::size_t p = 0; p < w.size(); ++p) {
            csv += (p == 0 ? "" : ",") + w[p];
            const std::string wartosc = p == 7 || p == 8 ? "\"" + w[p] + "\"" : w[p];
            json += (p == 0 ? "\"" : ", \"") + std::string(nazwy[p]) + "\": " + wartosc;
        }
        csv += "\n";
        json += numer < numery.back() ? "},\n" : "}\n";
    }
    json += "]\n";
    EXPECT_EQ(tabela(Format::csv, k, numery), csv);
    EXPECT_EQ(tabela(Format::json, k, numery), json);
    // No rows: the header alone, an empty array.
    EXPECT_EQ(tabela(Format::csv, k, {}), csv.substr(0, csv.find('\n') + 1));
    EXPECT_EQ(tabela(Format::json, k, {}), "[]\n");
}

}  // namespace
