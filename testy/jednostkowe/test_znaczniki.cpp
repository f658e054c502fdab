// The one escaper of text put into markup, with each format's choices.
#include "znaczniki/znaczniki.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Expected texts repeat this once per replaced byte, so the number of replacements is checked as
// well as their place: the three bytes of a surrogate must give three.
const std::string Z = "\xEF\xBF\xBD";  // U+FFFD

TEST(Znaczniki, KazdyFormatDostajePoprawnyTekst)
{
    // The three differ in tab, line feed and carriage return: svg keeps them, ggb writes them as
    // numeric references such as &#9;, strona replaces them. Of the two that name their choices,
    // only strona, with true, turns an apostrophe into &#39;.
    const Ucieczka svg{}, ggb{Odstepy::odwolaniami, false}, strona{Odstepy::zastapione, true};
    const struct {
        const char* opis;
        // A std::string, since the rows with controls hold a zero byte: built with length 5 they
        // keep what follows it, where a plain C string would end after the "a".
        std::string wejscie;
        Ucieczka jak;
        std::string wyjscie;
    } przypadki[] = {
        {"markup, every format", "a<b>&\"c\"", svg, "a&lt;b&gt;&amp;&quot;c&quot;"},
        {"markup, every format", "a<b>&\"c\"", ggb, "a&lt;b&gt;&amp;&quot;c&quot;"},
        {"markup, every format", "a<b>&\"c\"", strona, "a&lt;b&gt;&amp;&quot;c&quot;"},
        {"a primed label stays as GeoGebra names it", "a'", ggb, "a'"},
        {"the page's apostrophe", "a'", strona, "a&#39;"},
        {"Polish letters and a four-byte character", "zażółć \xf0\x9f\x94\xba", svg, "zażółć \xf0\x9f\x94\xba"},
        {"Polish letters and a four-byte character", "zażółć \xf0\x9f\x94\xba", strona, "zażółć \xf0\x9f\x94\xba"},
        {"blanks kept in an element's text", "a\tb\nc\rd", svg, "a\tb\nc\rd"},
        {"blanks as references in an attribute", "a\tb\nc\rd", ggb, "a&#9;b&#10;c&#13;d"},
        {"blanks replaced on the page", "a\tb\nc\rd", strona, "a" + Z + "b" + Z + "c" + Z + "d"},
        {"other controls and DEL replaced everywhere", std::string("a\0b\x1b\x7f", 5), svg, "a" + Z + "b" + Z + Z},
        {"other controls and DEL replaced everywhere", std::string("a\0b\x1b\x7f", 5), ggb, "a" + Z + "b" + Z + Z},
        {"other controls and DEL replaced everywhere", std::string("a\0b\x1b\x7f", 5), strona, "a" + Z + "b" + Z + Z},
        {"a byte that starts nothing", "a\xff", svg, "a" + Z},
        {"cut short at the end", "a\xc3", ggb, "a" + Z},
        {"overlong '/': one each byte", "\xc0\xaf", svg, Z + Z},
        {"a surrogate", "\xed\xa0\x80", ggb, Z + Z + Z},
        {"past U+10FFFF", "\xf4\x90\x80\x80", svg, Z + Z + Z + Z},
        {"a cut character does not swallow the markup after it", "\xc3<", strona, Z + "&lt;"},
        {"empty", "", svg, ""},
    };
    // Malformed input must cost only its own bytes: in "\xc3<" the first byte announces a second,
    // but "<" cannot be one, so the first alone is replaced and "<" is still escaped.
    for (const auto& p : przypadki)
        EXPECT_EQ(w_znacznikach(p.wejscie, p.jak), p.wyjscie) << p.opis;
}

TEST(Znaczniki, ZnakUtf8PodajeDlugoscIKod)
{
    const struct {
        std::string tekst;
        // Zero means refused: a character cut short, a lone continuation byte, an overlong form
        // (c1 bf would be 0x7F in two bytes), a surrogate (ed bf bf would be 0xDFFF) or a code
        // past 0x10FFFF (f5 80 80 80 would be 0x140000).
        std::size_t dlugosc;
        // Put together from the payload bits: e2 82 ac gives 2, 02 and 2c, so 0x2000 + 0x80 + 0x2C
        // = 0x20AC.
        std::uint32_t kod;
    } przypadki[] = {
        {"A", 1, 0x41},
        {"\xc5\x82", 2, 0x142},
        {"\xe2\x82\xac", 3, 0x20AC},
        {"\xf0\x9f\x94\xba", 4, 0x1F53A},
        {"\xf4\x8f\xbf\xbf", 4, 0x10FFFF},
        {"\xc2", 0, 0},
        {"\xc1\xbf", 0, 0},
        {"\xe0\x9f\xbf", 0, 0},
        {"\xed\xbf\xbf", 0, 0},
        {"\xf5\x80\x80\x80", 0, 0},
        {"\x80", 0, 0},
        {"\xc5"
         "A",
         0, 0},
    };
    for (const auto& p : przypadki) {
        // Fresh for each row, so a code left by the row before cannot pass for this one's.
        std::uint32_t kod = 0;
        EXPECT_EQ(znak_utf8(p.tekst, 0, kod), p.dlugosc) << p.tekst;
        if (p.dlugosc > 0) {
            EXPECT_EQ(kod, p.kod) << p.tekst;
        }
    }
}

// The name a typo was meant as: the nearest by edits, without case or marks,
// and only when it alone is that near.
TEST(PodobnaNazwa, NajblizszaJedynaIDostatecznieBliska)
{
    const std::vector<std::string> opcje = {"--grupy", "--liczba", "--ziarno", "--zadania", "-o", "-h", "--help"};
    const std::vector<std::string> rodzaje = {"boki", "obwod", "pole", "wysokosci", "wysokosc-z-pola"};
    const struct {
        const char* wpisana;
        // A reference to one of the two lists above, which therefore have to outlive the table.
        const std::vector<std::string>& znane;
        const char* podobna;
    } przypadki[] = {
        {"--grupa", opcje, "--grupy"},
        {"--gupy", opcje, "--grupy"},
        {"--gurpy", opcje, "--grupy"},  // two letters swapped: one edit
        {"--ziarn0", opcje, "--ziarno"},
        {"--zadnaia", opcje, "--zadania"},  // two edits in a long name
        {"--help", opcje, ""},              // known: nothing to suggest
        {"--HELP", opcje, "--help"},
        {"-x", opcje, ""},  // a name of two characters by case alone
        {"-H", opcje, "-h"},
        {"--xyz", opcje, ""},
        {"", opcje, ""},
        {"obw\xc3\xb3"
         "d",
         rodzaje, "obwod"},  // obwód
        {"OBW\xc3\x93"
         "D",
         rodzaje, "obwod"},  // OBWÓD
        {"bok", rodzaje, "boki"},
        {"bo", rodzaje, ""},  // a short name takes one edit only
        {"wysokosc", rodzaje, "wysokosci"},
        {"kolo", rodzaje, ""},
        {"\xff\xfe", rodzaje, ""},
    };
    for (const auto& p : przypadki) {
        // Wrapped in std::string to be printed as quoted text, without the pointer's address; the
        // empty name and the bytes that are not UTF-8 stay visible in the trace.
        SCOPED_TRACE(testing::PrintToString(std::string(p.wpisana)));
        EXPECT_EQ(podobna_nazwa(p.wpisana, p.znane), p.podobna);
    }
    // The suggestion brings its own "; " and is empty when no name is near enough, so a caller can
    // append it to a message unconditionally.
    EXPECT_EQ(czy_chodzilo_o("--grupa", opcje), "; czy chodzilo o --grupy?");
    EXPECT_EQ(czy_chodzilo_o("--xyz", opcje), "");
}

}  // namespace
