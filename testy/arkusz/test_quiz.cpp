// The quiz's readers and spellings of the key's values, and its escaping; the
// whole quizzes against the PDF's key and Moodle's readers are in testy/quiz/quiz.py.
#include "arkusz/quiz.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(Quiz, WartosciKluczaIIchZapisy)
{
    // zapisy is compared as a vector, so the order of the spellings counts as well as their set.
    struct Przypadek {
        const char* klucz;
        std::int64_t licznik, mianownik;
        const char* dziesietnie;
        std::vector<std::string> zapisy;
    };
    // 24 3/13 becomes (24*13+3)/13 = 315/13; with 13 in the denominator no decimal ends, so
    // dziesietnie is empty and no decimal spellings follow. 2/6 is reduced first, so only 1/3 is
    // listed.
    const Przypadek przypadki[] = {
        {"13", 13, 1, "13", {"13"}},
        {"84.5", 169, 2, "84.5", {"84.5"}},
        {"3/5", 3, 5, "0.6", {"3/5", "0.6", "0,6"}},
        {"9 3/5", 48, 5, "9.6", {"9 3/5", "48/5", "9.6", "9,6"}},
        {"24 3/13", 315, 13, "", {"24 3/13", "315/13"}},
        {"1 1/8", 9, 8, "1.125", {"1 1/8", "9/8", "1.125", "1,125"}},
        {"12 1/40", 481, 40, "12.025", {"12 1/40", "481/40", "12.025", "12,025"}},
        {"2/6", 1, 3, "", {"1/3"}},
    };
    for (const Przypadek& p : przypadki) {
        WartoscKlucza w;
        // ASSERT ends the whole test here, since the checks below need a filled w.
        ASSERT_TRUE(czytaj_wartosc(p.klucz, w)) << p.klucz;
        EXPECT_EQ(w.licznik, p.licznik) << p.klucz;
        EXPECT_EQ(w.mianownik, p.mianownik) << p.klucz;
        EXPECT_EQ(dziesietnie(w), p.dziesietnie) << p.klucz;
        EXPECT_EQ(zapisy_wartosci(p.klucz), p.zapisy) << p.klucz;
    }
    // A sign, a bare point at either end, a space before the slash and a whole part without its
    // fraction are all refused.
    for (const char* zla : {"", "1/0", "a", "1 /2", "1.", ".5", "-3", "1 2", "1234567890123456"}) {
        WartoscKlucza w;
        EXPECT_FALSE(czytaj_wartosc(zla, w)) << zla;
    }
}

TEST(Quiz, UcieczkaGiftIBase64)
{
    // Space and slash pass through unescaped.
    EXPECT_EQ(w_gift("a~b=c#d{e}f:g\\h i/j"), "a\\~b\\=c\\#d\\{e\\}f\\:g\\\\h i/j");
    // RFC 4648's vectors, and a byte above 127.
    const std::pair<std::string, std::string> wektory[] = {
        {"", ""},
        {"f", "Zg=="},
        {"fo", "Zm8="},
        {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="},
        {"fooba", "Zm9vYmE="},
        {"foobar", "Zm9vYmFy"},
        {"\xc4\x85\xff", "xIX/"},
    };
    // Bytes c4 85 ff split into sextets 49, 8, 23, 63, hence xIX/; sign-extended bytes would break
    // this.
    for (const auto& [bajty, tekst] : wektory)
        EXPECT_EQ(base64(bajty), tekst) << bajty;
}

}  // namespace
