// The browser under the user's locale: in English words under an English one,
// at the same columns and rows; under a Polish one every cell as under C.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "widok.h"

namespace {

TerminalOptions w_jezyku(const FolderZKatalogiem& folder, const char* language)
{
    TerminalOptions opcje = folder.opcje();
    opcje.env.push_back(std::string("LANGUAGE=") + language);
    return opcje;
}

bool czeka_po_angielsku(const Terminal& t)
{
    return t.text(45, 1, 9) == "TRIANGLES" && t.text(70, 10, 19) == "K - end the program";
}

TEST(EkranPoAngielsku, ListaIEkranZapisuTamGdziePoPolsku)
{
    const FolderZKatalogiem folder;
    Terminal t;
    t.start(PROGRAM, {}, w_jezyku(folder, "en"));
    ASSERT_TRUE(t.wait_for([&] { return czeka_po_angielsku(t); })) << t.dump();
    const std::vector<Napis> menu = {
        {45, 2, "========="},
        {70, 12, "N - next  P - previous  R - number"},
        {70, 14, "3/1/2 - keep or clear number 3/1/2"},
        {70, 17, "Z - save numbers 1 and 2 or number 3"},
    };
    for (const Napis& n : menu)
        EXPECT_EQ(t.text(n.kolumna, n.rzad, static_cast<int>(n.tekst.size())), n.tekst) << n.rzad << "\n" << t.dump();
    // The triangles' blocks are the same cells as in Polish.
    for (const Napis& n : blok(1, 3))
        EXPECT_EQ(t.text(n.kolumna, n.rzad, Terminal::characters(n.tekst)), n.tekst) << t.dump();
    ASSERT_TRUE(przejdz(t, "1", [&] { return t.text(70, 19, 14) == "Kept no. 1: 1 "; })) << t.dump();
    ASSERT_TRUE(przejdz(t, "N2", [&] { return t.text(70, 20, 13) == "Kept no. 2: 2"; })) << t.dump();
    ASSERT_TRUE(przejdz(t, "Z", [&] { return t.text(45, 1, 20) == "SAVING TWO TRIANGLES"; })) << t.dump();
    EXPECT_EQ(t.text(70, 7, 32), "P - save the file, show the list");
    EXPECT_EQ(t.text(70, 9, 30), "N - do not save, show the list");
    ASSERT_TRUE(przejdz(t, "N", [&] { return czeka_po_angielsku(t); })) << t.dump();
    ASSERT_TRUE(przejdz(t, "R", [&] { return t.text(70, 14, 27) == "ENTER A NUMBER (1 to 973): "; })) << t.dump();
    t.send("K");
}

// LANGUAGE=pl under a UTF-8 locale: the messages have their letters, the
// screens keep every byte they have under C.
TEST(EkranPoPolsku, TeSameBajtyCoBezJezyka)
{
    const FolderZKatalogiem folder;
    Terminal bez;
    ASSERT_TRUE(uruchom_na_liscie(bez, folder));
    Terminal pl;
    pl.start(PROGRAM, {}, w_jezyku(folder, "pl"));
    ASSERT_TRUE(pl.wait_for([&] { return lista_czeka(pl); })) << pl.dump();
    ASSERT_TRUE(bez.wait_quiet());
    ASSERT_TRUE(pl.wait_quiet());
    EXPECT_TRUE(Zdjecie::z(bez).na(pl)) << bez.dump() << "\n" << pl.dump();
    bez.send("K");
    pl.send("K");
}

}  // namespace
