// The command line, through the real program: every command and format
// against the test-side model, every filter, the files of zapisz against those
// the browser's save screen writes for the same keys and against the README
// example's golden files, the bad-argument table, and output that cannot be written.
#include "eksport/eksport.h"
#include "katalog/katalog.h"
#include "przyklad.h"
#include "wspolne.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <map>
#include <numeric>
#include <regex>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using wspolne::linie;
using wspolne::Przebieg;
using wspolne::Trojkat;
using wspolne::trojkat;
using wspolne::Wyjscie;

// The program run in `folder`.
Przebieg uruchom_program(std::vector<std::string> argumenty, const fs::path& folder, const std::string& wejscie = "",
                         Wyjscie wyjscie = Wyjscie::przechwycone)
{
    // The path of the program goes in front, so callers give just what a user types after the
    // program's name. The vector is taken by value, which lets the insert change it without
    // touching the caller's list.
    argumenty.insert(argumenty.begin(), PROGRAM);
    return wspolne::wykonaj(argumenty, folder, wejscie, wyjscie);
}

// The text table has the first 11 columns; CSV and JSON add the heights as
// improper fractions.
const char* const KLUCZE[] = {"numer", "a1",         "a2",           "ha",         "a",
                              "b",     "c",          "hb",           "hc",         "obwod",
                              "pole",  "hb_licznik", "hb_mianownik", "hc_licznik", "hc_mianownik"};
// The order of KLUCZE is a contract: pola_modelu builds its fields in the same order and
// sprawdz_json pairs KLUCZE[k] with model[k]. The columns of the text table must stay the first
// 11, because pola_tekstu and sprawdz_tabele cut both lists at this count.
constexpr std::size_t KOLUMNY_TEKSTU = 11;

// 2P / bok in lowest terms.
std::vector<std::string> ulamek_modelu(std::int64_t podwojone_pole, std::int64_t bok)
{
    // For triangle 57 twice the area is 1260: with side 25 the divisor is 5 and the result 252/5,
    // with side 52 it is 4 and the result 315/13. A whole height comes out over 1. The two
    // arguments must not both be 0, since the divisor would then be 0.
    const std::int64_t d = std::gcd(podwojone_pole, bok);
    return {std::to_string(podwojone_pole / d), std::to_string(bok / d)};
}

// One row of the tables as the model works it out: the heights as the list
// page's mixed fractions, every other column a whole number.
std::vector<std::string> pola_modelu(int numer)
{
    // Tests compare the program with this row, so a number here has to be one the model knows; the
    // callers in the tests stay within 1..973.
    const Trojkat& t = trojkat(numer);
    const auto n = [](std::int64_t v) { return std::to_string(v); };
    // hb and hc are already text, since a mixed fraction such as "50 2/5" is no number; the other
    // fields are turned into plain decimal digits. Moving a field here means moving its name in
    // KLUCZE too.
    std::vector<std::string> pola = {n(numer), n(t.a1), n(t.a2), n(t.ha),      n(t.a()),   n(t.b()),
                                     n(t.c()), t.hb(),  t.hc(),  n(t.obwod()), n(t.pole())};
    // b comes before c to match the last four names, hb_licznik, hb_mianownik, hc_licznik,
    // hc_mianownik.
    for (const std::int64_t bok : {t.b(), t.c()}) {
        // Twice the area is passed, because a height is 2P divided by the side it stands on.
        const std::vector<std::string> u = ulamek_modelu(2 * t.pole(), bok);
        pola.insert(pola.end(), u.begin(), u.end());
    }
    return pola;
}

// The row of the text table is the full model row cut short, so the two kinds of output are
// checked against one source of values.
std::vector<std::string> pola_tekstu(int numer)
{
    std::vector<std::string> pola = pola_modelu(numer);
    // Shrinking from 15 fields to 11 drops the two improper fractions at the end and leaves the
    // order of the rest alone.
    pola.resize(KOLUMNY_TEKSTU);
    return pola;
}

// The separator goes before each part but the first, so {"4", "4", "6"} with "," gives "4,4,6",
// one part comes back unchanged and an empty list gives an empty text.
std::string polacz(const std::vector<std::string>& czesci, const std::string& miedzy)
{
    std::string wynik;
    for (std::size_t i = 0; i < czesci.size(); ++i)
        wynik += (i == 0 ? "" : miedzy) + czesci[i];
    return wynik;
}

// A CSV text read as a reader would (RFC 4180): fields split at commas,
// records at line ends, a quoted field may hold both and "" stands for ".
// A stray quote or a text not ended by a line end fails the test.
std::vector<std::vector<std::string>> czytaj_csv(const std::string& tekst)
{
    // Reading is one pass over the bytes with three levels of storage: characters gather in pole,
    // finished fields in rekord, finished records in rekordy. Problems are reported with EXPECT
    // and ADD_FAILURE, as the fatal assertions cannot be used in a function that returns a value;
    // reading goes on after them.
    std::vector<std::vector<std::string>> rekordy;
    std::vector<std::string> rekord;
    std::string pole;
    // w_cudzyslowie holds while the position is between quotes. cytowane stays true after the
    // closing quote until the field ends, which is how text following that quote is noticed.
    bool w_cudzyslowie = false, cytowane = false;
    for (std::size_t i = 0; i < tekst.size(); ++i) {
        const char c = tekst[i];
        // This case has to stand before the general one for quoted text, which would take the
        // first quote of a doubled pair for the closing one. The bytes "d""e" thus give the field
        // d"e.
        if (w_cudzyslowie && c == '"' && i + 1 < tekst.size() && tekst[i + 1] == '"') {
            pole += '"';
            // Steps over the second quote of the pair; the loop's own increment then moves past
            // the first.
            ++i;
        } else if (w_cudzyslowie) {
            // A lone quote ends the quoted part and is not stored. Whatever else stands there, a
            // comma or a line end included, belongs to the field.
            w_cudzyslowie = c != '"';
            if (w_cudzyslowie)
                pole += c;
        } else if (c == '"') {
            // A quote may open a field only as its first byte. The check on cytowane also covers a
            // field that was quoted but empty, where pole alone would look untouched.
            EXPECT_TRUE(pole.empty() && !cytowane) << "a quote inside a field at byte " << i;
            w_cudzyslowie = cytowane = true;
        } else if (c == ',' || c == '\n') {
            // Two commas side by side store an empty field, so "1,," keeps its columns in place. A
            // carriage return has no case of its own and stays in the field, so CRLF line ends
            // would show up as a mismatch in the last column.
            rekord.push_back(pole);
            pole.clear();
            // Without this reset the next plain field would be reported as text after a closing
            // quote.
            cytowane = false;
            if (c == '\n') {
                // The line end closes the field first and the record second, so the last field of
                // a line is part of its record. A blank line makes a record with one empty field.
                rekordy.push_back(rekord);
                rekord.clear();
            }
        } else {
            // After a closing quote the field can be followed just by a comma or a line end.
            EXPECT_FALSE(cytowane) << "text after a closing quote at byte " << i;
            pole += c;
        }
    }
    // The two complaints exclude each other on purpose of the count: EXPECT_NONFATAL_FAILURE
    // accepts exactly one failure, and an unclosed quote also leaves unfinished fields behind that
    // would raise the second.
    if (w_cudzyslowie)
        ADD_FAILURE() << "an unclosed quote";
    else
        EXPECT_TRUE(rekord.empty() && pole.empty()) << "no line end after the last record";
    // A last record without its line end is reported above but is not among the records returned.
    return rekordy;
}

// A JSON value as the lists write them: objects (keys in order), arrays,
// strings (escapes decoded), numbers (as written), true, false, null.
struct Json {
    // The type tells which member below holds the value; the others stay empty. A default Json is
    // a stala with an empty text, a state that wartosc() relies on when it reads true, false or
    // null.
    enum class Typ { obiekt, tablica, napis, liczba, stala } typ = Typ::stala;
    // Numbers are kept as their characters, not converted, so a comparison sees the exact
    // spelling: 972000000 and 9.72e8 would be different texts.
    std::string tekst;  // napis, liczba, stala
    // A list of pairs keeps a repeated key as a second entry. A map would merge the two, and
    // sprawdz_json could not report the key as given twice.
    std::vector<std::pair<std::string, Json>> pola;
    // The vector may name Json while the struct is still incomplete, which std::vector allows from
    // C++17 on.
    std::vector<Json> elementy;
};

// A strict reader of one JSON text (RFC 8259): anything else throws.
class CzytnikJson {
public:
    // The reader copies nothing. A call such as CzytnikJson("...").calosc() works because the
    // temporary string lives to the end of the whole expression; a reader kept longer needs a
    // string that outlives it.
    explicit CzytnikJson(const std::string& tekst) : t_(tekst) { }

    // The entry point: one value with blanks around it and then the end of the text. For "[1] x"
    // the array is read, the blank skipped, and the x left over makes it throw.
    Json calosc()
    {
        Json j = wartosc();
        odstepy();
        if (p_ != t_.size())
            blad("text after the value");
        return j;
    }

private:
    // The offset is where the reader stands, which may be one past the byte at fault, as napis()
    // steps forward before it looks at a character. The noreturn mark lets callers go on after a
    // check as if it had passed.
    [[noreturn]] void blad(const std::string& co) const
    {
        throw std::runtime_error("JSON, byte " + std::to_string(p_) + ": " + co);
    }
    void odstepy()
    {
        // strchr also finds the zero that ends its list, so a zero byte in the text would count as
        // a blank without the last condition.
        while (p_ < t_.size() && std::strchr(" \t\r\n", t_[p_]) != nullptr && t_[p_] != '\0')
            ++p_;
    }
    // Takes the character if it comes next after blanks and tells whether it did. On false the
    // position has moved over blanks at most, so the caller can go on and try another character.
    bool zjedz(char c)
    {
        odstepy();
        if (p_ < t_.size() && t_[p_] == c) {
            ++p_;
            return true;
        }
        return false;
    }
    // For punctuation that has to be there. At the end of the text it throws as well, which is how
    // an unclosed array, object or string is found.
    void wymagaj(char c)
    {
        if (!zjedz(c))
            blad(std::string("expected ") + c);
    }
    // Reads a quoted text with its escapes decoded. Blanks are skipped just before the opening
    // quote; inside, the loop looks at the raw bytes, so blanks of the text are kept.
    std::string napis()
    {
        wymagaj('"');
        std::string wynik;
        while (p_ < t_.size() && t_[p_] != '"') {
            // The cast matters for bytes from 0x80 up: as a signed char they would be negative and
            // fall under the limit for control characters, and UTF-8 text would be refused.
            const unsigned char c = static_cast<unsigned char>(t_[p_++]);
            // A raw tab or line end inside a string is an error in JSON; it must be written as an
            // escape.
            if (c < 0x20)
                blad("a control character in a string");
            if (c != '\\') {
                wynik += static_cast<char>(c);
                continue;
            }
            // The text ends right after a backslash, so there is no letter to read.
            if (p_ >= t_.size())
                blad("a cut escape");
            const char e = t_[p_++];
            // The two lists run in parallel: the place of the letter in KODY is the place of its
            // character in ZNAKI. The letter n stands at index 5, and index 5 of the second list
            // is the line end. An addition must go to both at the same place.
            const char* const KODY = "\"\\/bfnrt";
            const char* const ZNAKI = "\"\\/\b\f\n\r\t";
            const char* k = std::strchr(KODY, e);
            // The test against zero is needed because strchr finds the end of KODY too, which
            // would turn a zero byte after a backslash into an accepted escape.
            if (e != '\0' && k != nullptr)
                wynik += ZNAKI[k - KODY];
            else if (e == 'u' && p_ + 4 <= t_.size()) {
                // The four digits are read in base 16, so 0041 gives 65, the letter A. With fewer
                // than four characters left the branch is not entered and the escape ends as an
                // unknown one.
                const unsigned long kod = std::stoul(t_.substr(p_, 4), nullptr, 16);
                p_ += 4;
                // A code from 0x80 up takes more than one byte in UTF-8, which the single cast
                // below could not produce.
                if (kod >= 0x80)
                    blad("only ASCII \\u escapes are read here");
                wynik += static_cast<char>(kod);
            } else
                blad("an unknown escape");
        }
        // The loop stops at a quote or at the end of the text; this tells the two apart and throws
        // in the second case.
        wymagaj('"');
        return wynik;
    }
    // The bound is tested first, so the call is fine with the position at the end, where the
    // answer is false.
    bool cyfra() const { return p_ < t_.size() && t_[p_] >= '0' && t_[p_] <= '9'; }
    // -?(0|[1-9][0-9]*)(.[0-9]+)?([eE][-+]?[0-9]+)?, as written.
    std::string liczba()
    {
        // The start is remembered and the checks below move the position forward; the number is
        // then cut out between the two.
        const std::size_t poczatek = p_;
        // Asks for one digit at least and then takes the whole run. That first demand is what
        // refuses "-" and "1.".
        const auto cyfry = [this] {
            if (!cyfra())
                blad("expected a digit");
            while (cyfra())
                ++p_;
        };
        // No bound is tested here because reading a const std::string at its size gives a zero
        // character. With an empty text the reader gets this far, sees no minus and no zero, and
        // cyfry() throws.
        if (t_[p_] == '-')
            ++p_;
        // A leading zero stands alone. In "01" the number ends after the 0, and calosc() then
        // refuses the 1 as text after the value.
        if (p_ < t_.size() && t_[p_] == '0')
            ++p_;
        else
            cyfry();
        if (p_ < t_.size() && t_[p_] == '.') {
            ++p_;
            cyfry();
        }
        // The exponent may follow a whole number or a fraction, with or without a sign, but needs
        // digits: "-2.5e3" passes through all three parts of this function.
        if (p_ < t_.size() && (t_[p_] == 'e' || t_[p_] == 'E')) {
            ++p_;
            if (p_ < t_.size() && (t_[p_] == '+' || t_[p_] == '-'))
                ++p_;
            cyfry();
        }
        return t_.substr(poczatek, p_ - poczatek);
    }
    // Recursive descent: the first character after the blanks decides the kind of value, and
    // arrays and objects call this function again for what they hold. What fits no other kind is
    // tried as a number, so unknown words end in the error for a missing digit.
    Json wartosc()
    {
        // Needed before the tests for a quote and for the constants, which look straight at the
        // current byte; zjedz() would skip blanks for itself.
        odstepy();
        Json j;
        if (zjedz('{')) {
            j.typ = Json::Typ::obiekt;
            // The empty object has to be taken here, because the loop below demands a key at once.
            if (zjedz('}'))
                return j;
            // After a comma another key is required, so {"a":1,} fails on the closing brace, where
            // napis() expects a quote.
            do {
                odstepy();
                std::string klucz = napis();
                wymagaj(':');
                // The pair is built after the nested wartosc() has returned; the std::move beside
                // it is just a cast and empties klucz no earlier than that.
                j.pola.emplace_back(std::move(klucz), wartosc());
            } while (zjedz(','));
            wymagaj('}');
        } else if (zjedz('[')) {
            j.typ = Json::Typ::tablica;
            // Same reason as with the empty object: inside the loop a value must follow. In "[1,]"
            // the closing bracket after the comma is taken for the start of a number and refused.
            if (zjedz(']'))
                return j;
            do
                j.elementy.push_back(wartosc());
            while (zjedz(','));
            wymagaj(']');
        } else if (p_ < t_.size() && t_[p_] == '"') {
            j.typ = Json::Typ::napis;
            j.tekst = napis();
        } else {
            // The comparison takes as many characters as the constant has, so a cut "tru" matches
            // none and falls through to the number. Letters after a full constant are left for the
            // caller, who finds no comma, bracket or end there.
            for (const char* stala : {"true", "false", "null"}) {
                if (t_.compare(p_, std::strlen(stala), stala) == 0) {
                    // The type needs no setting, as a new Json is a stala already.
                    j.tekst = stala;
                    p_ += j.tekst.size();
                    return j;
                }
            }
            // The last choice left, and therefore also the place where an empty text or a stray
            // character is reported.
            j.typ = Json::Typ::liczba;
            j.tekst = liczba();
        }
        return j;
    }

    // A reference, not a copy: the text belongs to the caller.
    const std::string& t_;
    // Index of the next byte to read. It does not pass the size of the text, which keeps compare()
    // and the read at the end within bounds.
    std::size_t p_ = 0;
};

// The CSV output read back: the header is KLUCZE, each row the model's
// measures of the triangle it names, in the order of `numery`.
void sprawdz_csv(const std::string& csv, const std::vector<int>& numery)
{
    // The output goes through the strict reader first, so a fault in the quoting or a missing last
    // line end fails here even when the values are right.
    const std::vector<std::vector<std::string>> rekordy = czytaj_csv(csv);
    // One record more than the triangles, for the header. The check is fatal because the lines
    // below index by that count; being fatal it leaves this function, and the calling test goes
    // on.
    ASSERT_EQ(rekordy.size(), numery.size() + 1) << csv.substr(0, 400);
    // Names and their order are compared at once, as two whole vectors.
    EXPECT_EQ(rekordy[0], std::vector<std::string>(std::begin(KLUCZE), std::end(KLUCZE)));
    for (std::size_t i = 0; i < numery.size(); ++i)
        EXPECT_EQ(rekordy[i + 1], pola_modelu(numery[i])) << "row " << i + 1;
}

// The JSON output parsed: an array with one object per triangle of `numery`,
// each with every key of KLUCZE once, the mixed fractions as strings and
// every other value a whole number equal to the model's.
void sprawdz_json(const std::string& json, const std::vector<int>& numery)
{
    // Declared outside the try block because the checks after it still use the parsed value.
    Json tablica;
    try {
        // The reader signals errors by throwing. Catching here turns that into a failure with the
        // byte offset and the start of the output, where an escaped exception would show the
        // message alone.
        tablica = CzytnikJson(json).calosc();
    } catch (const std::exception& e) {
        FAIL() << e.what() << "\n" << json.substr(0, 400);
    }
    ASSERT_EQ(tablica.typ, Json::Typ::tablica);
    // Fatal, since the loop indexes the elements by the position in numery.
    ASSERT_EQ(tablica.elementy.size(), numery.size());
    for (std::size_t i = 0; i < numery.size(); ++i) {
        const Json& obiekt = tablica.elementy[i];
        ASSERT_EQ(obiekt.typ, Json::Typ::obiekt) << "element " << i;
        const std::vector<std::string> model = pola_modelu(numery[i]);
        // Pointers into tablica, which lives until the function ends, so the values need no
        // copying. The map makes the order of the keys irrelevant.
        std::map<std::string, const Json*> wedlug_klucza;
        // emplace refuses a key that is there already and says so in its second result, which is
        // what reports a duplicate.
        for (const auto& [klucz, wartosc] : obiekt.pola)
            EXPECT_TRUE(wedlug_klucza.emplace(klucz, &wartosc).second) << "key " << klucz << " twice";
        // With 15 distinct keys here and each of the 15 expected ones found below, there is no
        // room for an extra key.
        ASSERT_EQ(wedlug_klucza.size(), std::size(KLUCZE)) << "element " << i;
        for (std::size_t k = 0; k < std::size(KLUCZE); ++k) {
            // Index k serves both the name and the model's value, which works because both follow
            // the order of KLUCZE.
            const auto w = wedlug_klucza.find(KLUCZE[k]);
            ASSERT_NE(w, wedlug_klucza.end()) << "no key " << KLUCZE[k];
            // The two mixed fractions are strings, as in "4 4/5"; the improper fractions at the
            // end of the row are two whole numbers each.
            const bool ulamek = std::string(KLUCZE[k]) == "hb" || std::string(KLUCZE[k]) == "hc";
            // The type needs its own check, for the text alone cannot tell 12 from "12".
            EXPECT_EQ(w->second->typ, ulamek ? Json::Typ::napis : Json::Typ::liczba) << KLUCZE[k];
            EXPECT_EQ(w->second->tekst, model[k]) << "triangle " << numery[i] << ", " << KLUCZE[k];
        }
    }
}

// Splits at blanks and joins with single ones, so a row can be compared without knowing the widths
// of the columns. A mixed fraction falls into two words, but the expected row is joined with the
// same single blanks and reads the same.
std::string bez_odstepow_wielokrotnych(const std::string& linia)
{
    std::istringstream slowa(linia);
    std::vector<std::string> wynik;
    for (std::string slowo; slowa >> slowo;)
        wynik.push_back(slowo);
    return polacz(wynik, " ");
}

// The table for people: the header and the model's rows, every line of one
// width (the columns right-aligned), nothing but blanks between the fields.
void sprawdz_tabele(const std::string& tabela, const std::vector<int>& numery)
{
    const std::vector<std::string> wiersze = linie(tabela);
    // A header and a line for each triangle; an empty selection leaves the header by itself. The
    // loop needs this count to hold.
    ASSERT_EQ(wiersze.size(), numery.size() + 1) << tabela;
    // The braces hold two pointers into KLUCZE, so the vector is built from that range: the names
    // from numer to pole.
    EXPECT_EQ(bez_odstepow_wielokrotnych(wiersze[0]),
              polacz({std::begin(KLUCZE), std::begin(KLUCZE) + KOLUMNY_TEKSTU}, " "));
    for (std::size_t i = 0; i < numery.size(); ++i) {
        EXPECT_EQ(bez_odstepow_wielokrotnych(wiersze[i + 1]), polacz(pola_tekstu(numery[i]), " "));
        // Equal lengths together with a last character that is no blank show that the last column
        // ends at the same place in every row.
        EXPECT_EQ(wiersze[i + 1].size(), wiersze[0].size()) << wiersze[i + 1];
        EXPECT_NE(wiersze[i + 1].back(), ' ');
    }
}

// Both ends belong to the result, and a start above the end gives an empty list.
std::vector<int> od_do(int od, int do_)
{
    std::vector<int> wynik;
    for (int n = od; n <= do_; ++n)
        wynik.push_back(n);
    return wynik;
}

// The model's answer to a filter: walks the catalogue in rising order and keeps what the condition
// accepts. The order matters, as the result is compared with the program's rows one by one.
std::vector<int> wybrane(const std::function<bool(const Trojkat&)>& warunek)
{
    std::vector<int> wynik;
    // 973 is the count of triangles in the shipped catalogue, the same limit that the program
    // names in its messages about range.
    for (int n = 1; n <= 973; ++n) {
        if (warunek(trojkat(n)))
            wynik.push_back(n);
    }
    return wynik;
}

// The first column of a CSV table.
std::vector<int> numery_z_csv(const std::string& csv)
{
    // Record 0 is the header and is passed over. A field that is no number makes std::stoi throw,
    // and googletest reports the exception as a failure.
    std::vector<int> wynik;
    const std::vector<std::vector<std::string>> rekordy = czytaj_csv(csv);
    for (std::size_t i = 1; i < rekordy.size(); ++i)
        wynik.push_back(std::stoi(rekordy[i].at(0)));
    return wynik;
}

// SetUp runs before each test with a fresh copy of the catalogue, so a test may delete or spoil
// Dane/ without touching the sources. Tests that write files count on the working folder holding
// nothing else at the start.
class Polecenia : public wspolne::FolderTymczasowy {
protected:
    void SetUp() override
    {
        // The folder has to exist before the copy, which creates the last level of its target but
        // not the parents above it.
        fs::create_directory(praca());
        fs::copy(fs::path(ZRODLA) / "Dane", praca() / "Dane", fs::copy_options::recursive);
    }

    // The working folder of the program, with the catalogue copied into it.
    fs::path praca() const { return folder() / "praca"; }

    // Runs the program inside the working folder, so relative paths in the arguments, and the
    // Dane/ it finds by itself, refer to that folder.
    Przebieg uruchom(const std::vector<std::string>& argumenty, const std::string& wejscie = "",
                     Wyjscie wyjscie = Wyjscie::przechwycone) const
    {
        return uruchom_program(argumenty, praca(), wejscie, wyjscie);
    }

    // The names in a folder, with what each holds.
    static std::map<std::string, std::string> pliki(const fs::path& katalog)
    {
        // Dane is left out, so the map shows what commands have produced. A folder appears with an
        // empty text, as "zajete" does in the table of errors. The map sorts by name, which makes
        // the unspecified order of the directory listing harmless.
        std::map<std::string, std::string> wynik;
        for (const fs::directory_entry& wpis : fs::directory_iterator(katalog)) {
            if (wpis.path().filename() != "Dane")
                wynik[wpis.path().filename().string()] = wpis.is_regular_file() ? wspolne::czytaj(wpis.path()) : "";
        }
        return wynik;
    }
};

// Arguments of lista beside the numbers of the triangles that must come out, in order.
struct PrzypadekZakresu {
    std::vector<std::string> argumenty;
    std::vector<int> numery;
};

// For each range the same list of triangles is expected in all the formats, each read back by its
// own checker. The default output is also compared with the one from an explicit --format tekst.
TEST_F(Polecenia, ListaWKazdymFormacieZgadzaSieZModelem)
{
    // No number means the whole catalogue, one number means from there to the end, two give a
    // range with both ends in it. The single rows 1 and 973 check the outermost numbers.
    const PrzypadekZakresu przypadki[] = {
        {{"lista"}, od_do(1, 973)}, {{"lista", "57"}, od_do(57, 973)}, {{"lista", "56", "58"}, od_do(56, 58)},
        {{"lista", "1", "1"}, {1}}, {{"lista", "973", "973"}, {973}},
    };
    for (const PrzypadekZakresu& p : przypadki) {
        SCOPED_TRACE(polacz(p.argumenty, " "));
        const Przebieg domyslny = uruchom(p.argumenty);
        ASSERT_EQ(domyslny.kod, 0) << domyslny.bledy;
        EXPECT_EQ(domyslny.bledy, "");
        sprawdz_tabele(domyslny.wyjscie, p.numery);
        std::vector<std::string> argumenty = p.argumenty;
        // The format is given here as two words and below as one word with an equals sign, so both
        // spellings are run.
        argumenty.insert(argumenty.end(), {"--format", "tekst"});
        EXPECT_EQ(uruchom(argumenty).wyjscie, domyslny.wyjscie);
        // Started again from the plain arguments, because a second --format on one line is
        // refused.
        argumenty = p.argumenty;
        argumenty.push_back("--format=csv");
        sprawdz_csv(uruchom(argumenty).wyjscie, p.numery);
        // The option with its value is a single last element, so replacing that element is enough
        // to change the format.
        argumenty.back() = "--format=json";
        sprawdz_json(uruchom(argumenty).wyjscie, p.numery);
    }
}

// The other tests compute what they expect; this one compares with fixed texts, down to the blanks
// and line ends of the JSON.
TEST_F(Polecenia, WierszeJakNaStronieListy)
{
    // Written out by hand, so that a fault shared by the program and the
    // model still shows: the heights as mixed fractions, the area as a whole.
    const Przebieg w = uruchom({"lista", "57", "57", "--format", "csv"});
    ASSERT_EQ(w.kod, 0) << w.bledy;
    // The row can be checked by hand: a = 15 + 48 = 63, b comes from 15² + 20² = 625 and is 25, c
    // from 48² + 20² = 2704 and is 52. The perimeter is 140 and the area 63 * 20 / 2 = 630. Then
    // 1260 / 25 = 50 2/5 and 1260 / 52 = 24 3/13.
    EXPECT_EQ(w.wyjscie,
              "numer,a1,a2,ha,a,b,c,hb,hc,obwod,pole,hb_licznik,hb_mianownik,hc_licznik,hc_mianownik\n"
              "57,15,48,20,63,25,52,50 2/5,24 3/13,140,630,252,5,315,13\n");
    // With 3, 3 and 4 the sides are 6, 5 and 5 and the area is 12, so both heights are 24/5, that
    // is 4 4/5. The expected text also fixes the layout: one object to a line, indented by two
    // blanks.
    EXPECT_EQ(uruchom({"lista", "1", "1", "--format", "json"}).wyjscie,
              "[\n  {\"numer\": 1, \"a1\": 3, \"a2\": 3, \"ha\": 4, \"a\": 6, \"b\": 5, \"c\": 5, "
              "\"hb\": \"4 4/5\", \"hc\": \"4 4/5\", \"obwod\": 16, \"pole\": 12, \"hb_licznik\": 24, "
              "\"hb_mianownik\": 5, \"hc_licznik\": 24, \"hc_mianownik\": 5}\n]\n");
}

// The readers the format tests rely on: quotes in CSV, strict JSON, and a
// value off by one or of the wrong type caught.
TEST(CzytnikiWyjscia, CsvZCudzyslowamiJsonScisleWartosciZModelu)
{
    // Covers a comma, a doubled quote and a line end inside quoted fields, and an empty field
    // between two commas.
    EXPECT_EQ(czytaj_csv("a,\"b,c\",\"d\"\"e\"\n1,,\"x\ny\"\n"),
              (std::vector<std::vector<std::string>>{{"a", "b,c", "d\"e"}, {"1", "", "x\ny"}}));
    const Json j = CzytnikJson(" {\"a\": [1, -2.5e3, \"x\\\"y\\u0041\", true, null], \"b\": {}}\n").calosc();
    ASSERT_EQ(j.pola.size(), 2u);
    // Fatal checks of the sizes come first, because the lines below index into these lists.
    ASSERT_EQ(j.pola[0].second.elementy.size(), 5u);
    EXPECT_EQ(j.pola[0].second.elementy[1].tekst, "-2.5e3");
    EXPECT_EQ(j.pola[0].second.elementy[2].tekst, "x\"yA");
    // Each text breaks one rule: commas without a value after them, a missing colon, a zero before
    // another digit, text after the value, an unclosed string, an unknown escape, a sign or a
    // point without digits, a cut constant, a raw tab and no value at all.
    for (const char* zly :
         {"[1,]", "{\"a\" 1}", "01", "[1] x", "\"a", "[\"\\x\"]", "-", "1.", "tru", "{\"a\":1,}", "[\"a\tb\"]", ""})
        EXPECT_THROW(CzytnikJson(zly).calosc(), std::runtime_error) << zly;

    // Triangle 1 as the program writes it, then with one value changed.
    static const std::string JEDEN =
        "[\n  {\"numer\": 1, \"a1\": 3, \"a2\": 3, \"ha\": 4, \"a\": 6, \"b\": 5, \"c\": 5, \"hb\": \"4 4/5\", "
        "\"hc\": \"4 4/5\", \"obwod\": 16, \"pole\": 12, \"hb_licznik\": 24, \"hb_mianownik\": 5, "
        "\"hc_licznik\": 24, \"hc_mianownik\": 5}\n]\n";
    // The unchanged text must pass first; otherwise the failures expected below could come from
    // something other than the change.
    sprawdz_json(JEDEN, {1});
    // Both this helper and JEDEN are static because the statement inside EXPECT_FATAL_FAILURE
    // cannot use ordinary local variables. The piece to replace has to occur in JEDEN, as
    // replace() throws when find() has found nothing.
    static const auto zmieniony = [](const std::string& z, const std::string& na) {
        std::string t = JEDEN;
        return t.replace(t.find(z), z.size(), na);
    };
    // A value off by one must be caught by the comparison of texts.
    EXPECT_NONFATAL_FAILURE(sprawdz_json(zmieniony("\"pole\": 12", "\"pole\": 13"), {1}), "pole");
    // Here the characters of the value are the same and just the quotes are new, so it is the
    // check of the type that has to catch it.
    EXPECT_NONFATAL_FAILURE(sprawdz_json(zmieniony("\"pole\": 12", "\"pole\": \"12\""), {1}), "pole");
    EXPECT_NONFATAL_FAILURE(sprawdz_json(zmieniony("\"hb\": \"4 4/5\"", "\"hb\": \"4 3/5\""), {1}), "hb");
    // With the key gone the object has 14 keys, and the fatal check of the count stops the
    // function. The empty second argument accepts whatever message comes.
    EXPECT_FATAL_FAILURE(sprawdz_json(zmieniony("\"pole\": 12, ", ""), {1}), "");
    // The header is spelled out here, not joined from KLUCZE, so a change of KLUCZE alone makes
    // this test fail.
    static const std::string NAGLOWEK =
        "numer,a1,a2,ha,a,b,c,hb,hc,obwod,pole,hb_licznik,hb_mianownik,hc_licznik,hc_mianownik\n";
    sprawdz_csv(NAGLOWEK + "1,3,3,4,6,5,5,4 4/5,4 4/5,16,12,24,5,24,5\n", {1});
    // Quotes around a field that does not need them change nothing in the value read.
    sprawdz_csv(NAGLOWEK + "1,3,3,4,6,5,5,\"4 4/5\",4 4/5,16,12,24,5,24,5\n", {1});
    // In the next three texts the reader must report a single failure, for EXPECT_NONFATAL_FAILURE
    // does not accept two.
    EXPECT_NONFATAL_FAILURE(czytaj_csv("a,b"), "line end");
    EXPECT_NONFATAL_FAILURE(czytaj_csv("a,\"b\n"), "unclosed");
    EXPECT_NONFATAL_FAILURE(czytaj_csv("a,b\"c\"\n"), "quote inside");
    // The area is 13 where the model has 12. Rows are counted from 1 in the message, with the
    // header left out.
    EXPECT_NONFATAL_FAILURE(sprawdz_csv(NAGLOWEK + "1,3,3,4,6,5,5,4 4/5,4 4/5,16,13,24,5,24,5\n", {1}), "row 1");
}

// Options for szukaj beside the condition they should mean, written in terms of the model.
struct PrzypadekFiltru {
    std::vector<std::string> filtry;
    std::function<bool(const Trojkat&)> warunek;
};

// The side a is put together from its two parts, a1 and a2; any one of the three sides may be the
// one asked for.
bool ma_bok(const Trojkat& t, std::int64_t n)
{
    return t.a1 + t.a2 == n || t.b() == n || t.c() == n;
}

// Two equal sides are enough and all three pairs are compared, so three equal sides count too.
bool rownoramienny(const Trojkat& t)
{
    const std::int64_t a = t.a1 + t.a2;
    return a == t.b() || a == t.c() || t.b() == t.c();
}

// Each side is tried as the longest one. The arithmetic is in whole numbers, so equality is exact:
// for 15, 20 and 25 it is 225 + 400 = 625.
bool prostokatny(const Trojkat& t)
{
    const std::int64_t a = t.a1 + t.a2, b = t.b(), c = t.c();
    return a * a == b * b + c * c || b * b == a * a + c * c || c * c == a * a + b * b;
}

// A height is whole when twice the area divides by its side without a remainder. For triangle 1
// that is 24 and 5 with 4 left over, so the answer is no.
bool hb_calkowita(const Trojkat& t)
{
    return 2 * t.pole() % t.b() == 0;
}

// ha needs no test, as the catalogue gives it as a whole number.
bool calkowite_wysokosci(const Trojkat& t)
{
    return hb_calkowita(t) && 2 * t.pole() % t.c() == 0;
}

// The square of the longest side against the other two: below 0 acute, above 0 obtuse.
std::int64_t ponad_prosty(const Trojkat& t)
{
    std::int64_t boki[] = {t.a1 + t.a2, t.b(), t.c()};
    // After sorting, the longest side is the last. Triangle 57 gives 3969 - 625 - 2704 = 640 and
    // is obtuse; triangle 1 gives 36 - 25 - 25 = -14 and is acute.
    std::sort(std::begin(boki), std::end(boki));
    return boki[2] * boki[2] - boki[0] * boki[0] - boki[1] * boki[1];
}

// A lower bound on the sides holds for all three when it holds for the shortest, so --bok-od is
// modelled with this.
std::int64_t najkrotszy(const Trojkat& t)
{
    return std::min({t.a1 + t.a2, t.b(), t.c()});
}

// The counterpart for --bok-do: if the longest side is within the bound, the others are as well.
std::int64_t najdluzszy(const Trojkat& t)
{
    return std::max({t.a1 + t.a2, t.b(), t.c()});
}

// Runs szukaj for each set of filters and compares with a plain walk through the model. Several
// filters narrow the result together, and a repeated --bok asks for a triangle that has both
// sides.
TEST_F(Polecenia, SzukajZKazdymFiltrem)
{
    const PrzypadekFiltru przypadki[] = {
        {{}, [](const Trojkat&) { return true; }},
        {{"--bok", "5"}, [](const Trojkat& t) { return ma_bok(t, 5); }},
        {{"--bok=25"}, [](const Trojkat& t) { return ma_bok(t, 25); }},
        {{"--ha", "12"}, [](const Trojkat& t) { return t.ha == 12; }},
        {{"--obwod", "36"}, [](const Trojkat& t) { return t.obwod() == 36; }},
        {{"--pole", "60"}, [](const Trojkat& t) { return t.pole() == 60; }},
        {{"--rownoramienny"}, rownoramienny},
        {{"--prostokatny"}, prostokatny},
        {{"--calkowite-wysokosci"}, calkowite_wysokosci},
        // hb alone: more triangles than with both heights whole, and some with hc not whole.
        {{"--hb-calkowita"}, hb_calkowita},
        {{"--hb-calkowita", "--rozwartokatny"},
         [](const Trojkat& t) { return hb_calkowita(t) && ponad_prosty(t) > 0; }},
        {{"--rownoramienny", "--obwod", "36"}, [](const Trojkat& t) { return rownoramienny(t) && t.obwod() == 36; }},
        {{"--bok", "5", "--bok", "8"}, [](const Trojkat& t) { return ma_bok(t, 5) && ma_bok(t, 8); }},
        {{"--prostokatny", "--calkowite-wysokosci", "--ha", "12"},
         [](const Trojkat& t) { return prostokatny(t) && calkowite_wysokosci(t) && t.ha == 12; }},
        // The ranges hold their ends.
        {{"--obwod-od", "780"}, [](const Trojkat& t) { return t.obwod() >= 780; }},
        {{"--obwod-do=36"}, [](const Trojkat& t) { return t.obwod() <= 36; }},
        {{"--obwod-od", "40", "--obwod-do", "60"}, [](const Trojkat& t) { return t.obwod() >= 40 && t.obwod() <= 60; }},
        {{"--bok-od", "100"}, [](const Trojkat& t) { return najkrotszy(t) >= 100; }},
        {{"--bok-do", "25"}, [](const Trojkat& t) { return najdluzszy(t) <= 25; }},
        {{"--bok-od", "13", "--bok-do", "15"},
         [](const Trojkat& t) { return najkrotszy(t) >= 13 && najdluzszy(t) <= 15; }},
        {{"--ostrokatny"}, [](const Trojkat& t) { return ponad_prosty(t) < 0; }},
        {{"--rozwartokatny"}, [](const Trojkat& t) { return ponad_prosty(t) > 0; }},
        {{"--roznoboczny"}, [](const Trojkat& t) { return !rownoramienny(t); }},
        {{"--ostrokatny", "--roznoboczny", "--bok-do", "30"},
         [](const Trojkat& t) { return ponad_prosty(t) < 0 && !rownoramienny(t) && najdluzszy(t) <= 30; }},
    };
    for (const PrzypadekFiltru& p : przypadki) {
        SCOPED_TRACE(polacz(p.filtry, " "));
        // Worked out from the model before the program runs, so the expectation owes nothing to
        // its output.
        const std::vector<int> oczekiwane = wybrane(p.warunek);
        ASSERT_FALSE(oczekiwane.empty()) << "the case tells nothing on this catalogue";
        // A filter that lets the whole catalogue through would prove as little as one that finds
        // nothing. The case without filters is the exception: there all 973 are expected, hence
        // the limit one higher.
        ASSERT_LT(oczekiwane.size(), p.filtry.empty() ? 974u : 973u);
        std::vector<std::string> argumenty = {"szukaj"};
        argumenty.insert(argumenty.end(), p.filtry.begin(), p.filtry.end());
        argumenty.insert(argumenty.end(), {"--format", "csv"});
        const Przebieg w = uruchom(argumenty);
        ASSERT_EQ(w.kod, 0) << w.bledy;
        // The numbers are compared on their own first, which gives a short message when a triangle
        // is missing or too many; the full rows follow.
        EXPECT_EQ(numery_z_csv(w.wyjscie), oczekiwane);
        sprawdz_csv(w.wyjscie, oczekiwane);
    }
}

// An empty result is no error, but a word on standard error says it is empty.
TEST_F(Polecenia, SzukajBezWynikuDajePustaTabeleIUwage)
{
    // A triangle with whole sides has a perimeter of at least 3, so this filter cannot match.
    std::vector<std::string> argumenty = {"szukaj", "--obwod", "1"};
    const Przebieg tekst = uruchom(argumenty);
    EXPECT_EQ(tekst.kod, 0);
    // The table still has its header, and sprawdz_tabele with no numbers asks for just that line.
    sprawdz_tabele(tekst.wyjscie, {});
    EXPECT_EQ(tekst.bledy, "Zaden trojkat nie spelnia podanych filtrow\n");
    argumenty.insert(argumenty.end(), {"--format", "csv"});
    const Przebieg csv = uruchom(argumenty);
    sprawdz_csv(csv.wyjscie, {});
    EXPECT_EQ(csv.bledy, tekst.bledy);
    // The last argument is the value of --format, so the same command line serves for the other
    // format.
    argumenty.back() = "json";
    // An empty array is written on one line, unlike the list with objects.
    EXPECT_EQ(uruchom(argumenty).wyjscie, "[]\n");
    // The remark must stay away when something was found.
    EXPECT_EQ(uruchom({"szukaj", "--obwod", "36"}).bledy, "");
}

// A reader that stops early (head) is no error: no word, status 0, so that
// a script with pipefail goes on.
TEST_F(Polecenia, DzialaWPotoku)
{
    // The command goes through a shell, so the folder is set with cd; the quotes keep a path with
    // blanks in one piece.
    const std::string w_folderze = "cd '" + praca().string() + "' && ";
    // The status of a pipeline is that of its last command, here tail. A failure of the program
    // would show as a missing or different last line.
    const auto [ostatni, kod] = wspolne::uruchom(w_folderze + "'" PROGRAM "' lista --format csv | tail -n 1");
    EXPECT_EQ(kod, 0);
    // The row of triangle 973 can be joined with bare commas, because its fields hold no comma or
    // quote that would need quoting.
    EXPECT_EQ(ostatni, polacz(pola_modelu(973), ",") + "\n");
    // The readers stop after a line, after one byte, and without reading at all.
    const struct {
        const char* argumenty;
        const char* czytelnik;
    } potoki[] = {{"lista", "head -n 1"}, {"lista --format json", "head -c 1"}, {"szukaj --bok 5", "true"}};
    for (const auto& p : potoki) {
        SCOPED_TRACE(p.argumenty + std::string(" | ") + p.czytelnik);
        // The program's errors and its status come out on descriptor 3, past the reader.
        const auto [bledy_i_kod, kod_potoku] =
            wspolne::uruchom(w_folderze + "{ { '" PROGRAM "' " + p.argumenty + " 2>&3; echo \"kod $?\" >&3; } | "
                             + p.czytelnik + " >/dev/null; } 3>&1");
        EXPECT_EQ(kod_potoku, 0);
        // One exact text checks two things: an error message would stand before it, and death by
        // SIGPIPE would give the shell status 141 in place of 0.
        EXPECT_EQ(bledy_i_kod, "kod 0\n");
    }
}

// A case of zapisz that can be carried out both as a command and as key presses. An empty podstawy
// means two triangles; otherwise there is one triangle and its bases.
struct PrzypadekZapisu {
    std::vector<int> numery;  // N1 N2, or N3 with the bases
    std::vector<std::string> podstawy;
    bool do_folderu;  // --katalog instead of the working folder
};

// The keys that make the browser's save screen write the same files.
std::string klawisze(const PrzypadekZapisu& p)
{
    // R, the number and a line end: the input that moves the browser to a triangle.
    const auto skok = [](int n) { return "R" + std::to_string(n) + "\n"; };
    // For 57 and 312 the whole input is R57, line end, 1, R312, line end, 2ZP.
    if (p.podstawy.empty())
        return skok(p.numery[0]) + "1" + skok(p.numery[1]) + "2ZP";
    // For 57 with the bases 4, 4 and 6 the input is R57, line end, 3Z, the three numbers with a
    // line end after each, then P.
    return skok(p.numery[0]) + "3Z" + polacz(p.podstawy, "\n") + "\nP";
}

// Each case is done twice, by the browser and by zapisz, in separate folders, and then the two
// sets of files are compared by name and content.
TEST_F(Polecenia, ZapiszPiszeToSamoCoEkranZapisu)
{
    // The pair 57 and 312 comes in both orders, the ends of the catalogue are used, and the bases
    // include zeros and a negative number.
    const PrzypadekZapisu przypadki[] = {
        {{57, 312}, {}, false},        {{312, 57}, {}, true},         {{1, 973}, {}, false},
        {{57}, {"4", "4", "6"}, true}, {{1}, {"0", "0", "0"}, false}, {{973}, {"-5", "100", "7"}, true},
    };
    // The browser gets a folder and a catalogue of its own, so its files have the same names as
    // the command's without overwriting them.
    const fs::path przegladarka = folder() / "przegladarka";
    fs::create_directory(przegladarka);
    fs::copy(fs::path(ZRODLA) / "Dane", przegladarka / "Dane", fs::copy_options::recursive);
    for (const PrzypadekZapisu& p : przypadki) {
        std::vector<std::string> argumenty = {"zapisz"};
        for (const int n : p.numery)
            argumenty.push_back(std::to_string(n));
        if (!p.podstawy.empty())
            argumenty.insert(argumenty.end(), {"--podstawy", polacz(p.podstawy, ",")});
        SCOPED_TRACE(polacz(argumenty, " "));
        // Without --katalog the files land in the working folder itself.
        const fs::path cel = p.do_folderu ? praca() / "arkusz" : praca();
        if (p.do_folderu) {
            // The command does not create the folder for --katalog, as the table of errors shows,
            // so it is made here.
            fs::create_directory(cel);
            argumenty.insert(argumenty.end(), {"--katalog", "arkusz"});
        }

        // No arguments means the browser; it gets its keys on standard input.
        const Przebieg ekran = uruchom_program({}, przegladarka, klawisze(p));
        ASSERT_EQ(ekran.kod, 0) << ekran.bledy;
        const Przebieg polecenie = uruchom(argumenty);
        ASSERT_EQ(polecenie.kod, 0) << polecenie.bledy;
        EXPECT_EQ(polecenie.bledy, "");

        const std::map<std::string, std::string> z_ekranu = pliki(przegladarka);
        // One file for two triangles, three for one triangle with bases. Without this count two
        // empty folders would compare as equal.
        ASSERT_EQ(z_ekranu.size(), p.podstawy.empty() ? 1u : 3u);
        EXPECT_EQ(pliki(cel), z_ekranu);
        // Sets compare the printed names without regard to order.
        std::set<std::string> wypisane;
        for (const std::string& linia : linie(polecenie.wyjscie))
            wypisane.insert(linia);
        std::set<std::string> nazwy;
        for (const auto& [nazwa, tresc] : z_ekranu) {
            nazwy.insert(nazwa);
            // Equal files could still be equally malformed, so each is checked as XML too.
            EXPECT_EQ(wspolne::sprawdz_xml(cel / nazwa), "") << nazwa;
        }
        EXPECT_EQ(wypisane, nazwy);
        // A set hides a name printed twice; the number of lines does not.
        EXPECT_EQ(linie(polecenie.wyjscie).size(), nazwy.size());
        // Both folders are emptied, because the next case counts and compares everything it finds
        // there.
        for (const std::string& nazwa : nazwy) {
            fs::remove(przegladarka / nazwa);
            fs::remove(cel / nazwa);
        }
        // Removes the folder, empty by now, so it does not show up in the listing of the working
        // folder in the next case. When it was not made, the call does nothing.
        fs::remove(praca() / "arkusz");
    }
}

// The README's example from the shipped catalogue: the files byte for byte as
// in testy/wzorce/readme/, named in the order they are written.
TEST_F(Polecenia, ZapiszPiszePlikiPrzykladuZReadme)
{
    // The names stand in the order of printing, since here the output is compared as one text.
    const struct {
        std::vector<std::string> argumenty;
        std::vector<std::string> pliki;
    } przypadki[] = {
        {{"zapisz", "57", "312"}, {"trojkat_57_312.zir"}},
        // The left figure of the first alone, as its .ggb and its drawing are.
        {{"zapisz", "57"}, {"trojkat_57.zir"}},
        {{"zapisz", "57", "--podstawy", "4,4,6"},
         {"trojkat_57_trapez.zir", "trapezy_prostok_od_trojk_57.zir", "rownolegl_od_trojk_57.zir"}},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(polacz(p.argumenty, " "));
        const Przebieg w = uruchom(p.argumenty);
        ASSERT_EQ(w.kod, 0) << w.bledy;
        // Exact text: the names in order, a line end after each, nothing else.
        EXPECT_EQ(w.wyjscie, polacz(p.pliki, "\n") + "\n");
        std::map<std::string, std::string> wzorce;
        for (const std::string& nazwa : p.pliki)
            wzorce[nazwa] = wspolne::wzorzec("readme/" + nazwa);
        // The whole working folder is compared with the golden files, so a file too many fails as
        // well as a wrong byte.
        EXPECT_EQ(pliki(praca()), wzorce);
        // Clears the way for the next case, which lists the same folder.
        for (const std::string& nazwa : p.pliki)
            fs::remove(praca() / nazwa);
    }
}

// The pictures come from the extensions' program, which trojkaty starts:
// the names of the save's files with .svg, each an SVG page whose labels are
// text; rysuj N draws one triangle. The drawing itself is tested with the figures.
TEST_F(Polecenia, RysujPiszeObrazekKazdejKonstrukcji)
{
    // The test depends on a second program beside the main one. When that was not built the test
    // is skipped, not failed.
    if (!fs::exists(fs::path(PROGRAM).parent_path() / "trojkaty-rysunki"))
        GTEST_SKIP() << "built without cairo and pango: rysuj is not there";
    // The labels come from the model: for triangle 57 with a first base of 4 the text must be a =
    // 67, that is 15 + 48 + 4.
    const struct {
        std::vector<std::string> argumenty;
        std::string folder;
        std::string nazwy;
        std::string napis;  // a label of the first picture, from the test model
    } przypadki[] = {
        {{"rysuj", "57", "312"}, "", "trojkat_57_312.svg\n", "a2 = " + std::to_string(wspolne::trojkat(312).a2)},
        {{"rysuj", "57", "--podstawy", "4,4,6", "--katalog", "arkusz"},
         "arkusz",
         "trojkat_57_trapez.svg\ntrapezy_prostok_od_trojk_57.svg\nrownolegl_od_trojk_57.svg\n",
         "a = " + std::to_string(wspolne::trojkat(57).a() + 4)},
        {{"rysuj", "973", "--skala", "0.25"},
         "",
         "trojkat_973.svg\n",
         "c = " + std::to_string(wspolne::trojkat(973).c())},
    };
    // Made beforehand for the case with --katalog, since the program expects the folder to exist.
    fs::create_directory(praca() / "arkusz");
    for (const auto& p : przypadki) {
        SCOPED_TRACE(polacz(p.argumenty, " "));
        const Przebieg w = uruchom(p.argumenty);
        ASSERT_EQ(w.kod, 0) << w.bledy;
        EXPECT_EQ(w.wyjscie, p.nazwy);
        for (const std::string& nazwa : linie(w.wyjscie)) {
            // An empty folder in the case leaves the file in the working folder.
            const fs::path plik = praca() / p.folder / nazwa;
            EXPECT_EQ(wspolne::bledy_xml(plik), "");
            // The namespace and the name of the root element are read separately, so a root called
            // svg outside the SVG namespace would fail.
            EXPECT_EQ(wspolne::xpath(plik, "namespace-uri(/*)"), "http://www.w3.org/2000/svg");
            EXPECT_EQ(wspolne::xpath(plik, "local-name(/*)"), "svg");
            // rysuj writes pictures alone; a construction file of the same name beside them would
            // be a side effect.
            EXPECT_FALSE(fs::exists(fs::path(plik).replace_extension(".zir")));
        }
        const fs::path pierwszy = praca() / p.folder / linie(w.wyjscie).front();
        // local-name() is used because the elements belong to the SVG namespace, where a bare name
        // in XPath would not match. The count must be exactly 1, so a label drawn twice fails as
        // well.
        EXPECT_EQ(wspolne::xpath(pierwszy, "count(//*[local-name()=\"text\" and .=\"" + p.napis + "\"])"), "1");
    }
}

// A picture can only put a text where the construction says it hangs: each
// text element carries the anchor its .zir line names.
TEST(KonstrukcjeDoRysunku, TekstyMajaKotwiceZPlikuZir)
{
    // Without a loaded catalogue there would be no constructions to compare, so the test stops
    // here on an error.
    ASSERT_EQ(katalog_programu().blad, "");
    const Katalog& katalog = katalog_programu().katalog;
    // Matches a line that opens a text element whose name is Text and two digits, and captures its
    // x and y. Anything else in the file is passed over.
    const std::regex kotwica(R"re(^<Text name="Text\d\d" +x="([-0-9.]+)" y="([-0-9.]+)">)re");
    for (const Zestaw& z : {DWA_TROJKATY, TROJKAT_57}) {
        for (const Konstrukcja& k : konstrukcje(katalog, z)) {
            SCOPED_TRACE(k.nazwa_pliku);
            // Pairs are gathered in the order of the lines, and below in the order of the
            // elements, so the comparison covers the order too.
            std::vector<std::pair<double, double>> z_pliku;
            for (const std::string& linia : linie(tresc_zir(k))) {
                std::smatch m;
                if (std::regex_search(linia, m, kotwica))
                    z_pliku.emplace_back(std::stod(m[1]), std::stod(m[2]));
            }
            std::vector<std::pair<double, double>> z_elementow;
            for (const Element& e : k.elementy) {
                // Elements of other kinds carry no text and are left out, as their lines are by
                // the pattern.
                if (e.rodzaj == Element::Rodzaj::tekst)
                    z_elementow.emplace_back(e.x, e.y);
            }
            // If the pattern stopped matching and the elements were gone too, two empty lists
            // would be equal; a minimum of 8 rules that out.
            EXPECT_GE(z_elementow.size(), 8u);
            EXPECT_EQ(z_elementow, z_pliku);
        }
    }
}

// kod is 2 for wrong arguments and 1 for files that cannot be read or written. The last field is a
// part of the message, not the whole line.
struct ZlePolecenie {
    std::vector<std::string> argumenty;
    int kod;
    std::string w_komunikacie;
};

// Every way of getting the arguments wrong, and the files that cannot be read
// or written: one line on standard error, nothing on standard output, no file.
TEST_F(Polecenia, BledneArgumentyIBledyPlikow)
{
    // Numbers too large for a triangle are told apart from malformed ones: 99999999999 is out of
    // range, 99999999999x is no number. Where the input holds control bytes the expected message
    // has a question mark for each, so a, line end, b comes back as a?b.
    const ZlePolecenie przypadki[] = {
        {{"nieznane"}, 2, "Nieznane polecenie \"nieznane\""},
        {{"--nieznana"}, 2, "Nieznana opcja"},
        {{"--version", "lista"}, 2, "--version"},
        {{"lista", "0"}, 2, "poza zakresem 1..973"},
        {{"lista", "974"}, 2, "poza zakresem 1..973"},
        {{"lista", "-5"}, 2, "poza zakresem 1..973"},
        {{"lista", "99999999999"}, 2, "poza zakresem 1..973"},
        {{"lista", "abc"}, 2, "Nieprawidlowy numer trojkata \"abc\""},
        {{"lista", "5x"}, 2, "Nieprawidlowy numer"},
        {{"lista", "5", "3"}, 2, "OD (5) wieksze niz DO (3)"},
        {{"lista", "1", "2", "3"}, 2, "Za duzo argumentow"},
        {{"lista", "--format"}, 2, "Brak wartosci opcji --format"},
        {{"lista", "--format="}, 2, "Brak wartosci opcji --format"},
        {{"lista", "--format", "xml"}, 2, "Nieznany format \"xml\""},
        {{"lista", "--format=csv", "--format=json"}, 2, "wiecej niz raz"},
        {{"lista", "--bok", "5"}, 2, "nie dotyczy polecenia lista"},
        {{"lista", "--\x1b[2J"}, 2, "Nieznana opcja \"--?[2J\""},
        {{"szukaj", "--bok"}, 2, "Brak wartosci opcji --bok"},
        {{"szukaj", "--bok", "x"}, 2, "Nieprawidlowa wartosc opcji --bok"},
        {{"szukaj", "--pole", "5.5"}, 2, "Nieprawidlowa wartosc opcji --pole"},
        {{"szukaj", "--obwod", "99999999999"}, 2, "Nieprawidlowa wartosc opcji --obwod"},
        {{"szukaj", "--rownoramienny=tak"}, 2, "nie przyjmuje wartosci"},
        {{"szukaj", "--ostrokatny=1"}, 2, "nie przyjmuje wartosci"},
        {{"szukaj", "--bok-od"}, 2, "Brak wartosci opcji --bok-od"},
        {{"szukaj", "--obwod-do", "4x"}, 2, "Nieprawidlowa wartosc opcji --obwod-do"},
        {{"lista", "--roznoboczny"}, 2, "nie dotyczy polecenia lista"},
        {{"szukaj", "7"}, 2, "nie przyjmuje argumentu"},
        {{"szukaj", "--podstawy", "1,2,3"}, 2, "nie dotyczy polecenia szukaj"},
        {{"zapisz"}, 2, "numeru trojkata N, dwoch numerow N1 N2"},
        {{"zapisz", "1", "2", "3"}, 2, "numeru trojkata N, dwoch numerow N1 N2"},
        {{"zapisz", "5", "5"}, 2, "musza byc rozne"},
        {{"zapisz", "1", "974"}, 2, "poza zakresem"},
        {{"zapisz", "1", "2", "--podstawy", "1,2,3"}, 2, "jeden numer"},
        {{"zapisz", "1", "--podstawy", "1,2"}, 2, "trzech podstaw G1,G2,G3, podano 2"},
        {{"zapisz", "1", "--podstawy", "1,2,3,4"}, 2, "podano 4"},
        {{"zapisz", "1", "--podstawy", "1,,3"}, 2, "Nieprawidlowa podstawa \"\""},
        {{"zapisz", "1", "--podstawy", "1,b,3"}, 2, "Nieprawidlowa podstawa \"b\""},
        {{"zapisz", "1", "--podstawy", "2147483647,0,0"}, 2, "Gorna podstawa 2147483647"},
        {{"zapisz", "1", "--podstawy", "0,0,-2147483648"}, 2, "Gorna podstawa -2147483648"},
        {{"zapisz", "1", "2", "--katalog"}, 2, "Brak wartosci opcji --katalog"},
        {{"zapisz", "1", "2", "--format", "csv"}, 2, "Nieznany format plikow \"csv\""},
        {{"rysuj", "0", "1"}, 2, "poza zakresem"},
        {{"rysuj", "1", "--podstawy", "1,2"}, 2, "podano 2"},
        {{"rysuj"}, 2, "numeru trojkata N, dwoch numerow N1 N2"},
        {{"rysuj", "1", "2", "3"}, 2, "numeru trojkata N, dwoch numerow N1 N2"},
        {{"rysuj", "57", "--podstawy", "4,-1,6"},
         2,
         "Gorna podstawa -1 trapezu prostokatnego z ramieniem z lewej strony jest ujemna"},
        {{"rysuj", "57", "--skala", "5"},
         2,
         "w skali 5 mm na jednostke nie miesci sie na stronie A4 (najwieksza skala: "},
        {{"rysuj", "57", "--skala", "0"}, 2, "Nieprawidlowa skala \"0\""},
        {{"rysuj", "57", "--skala", "-1"}, 2, "Nieprawidlowa skala \"-1\""},
        {{"rysuj", "57", "--skala", "nan"}, 2, "Nieprawidlowa skala \"nan\""},
        {{"rysuj", "57", "--skala", "1,5,0"}, 2, "Nieprawidlowa skala \"1,5,0\""},  // a comma is a decimal point, once
        {{"rysuj", "57", "--skala", "1", "--skala", "2"}, 2, "wiecej niz raz"},
        {{"zapisz", "57", "312", "--skala", "1"}, 2, "nie dotyczy polecenia zapisz"},
        {{"zapisz", "1", "2", "--katalog", "brak"},
         1,
         "Nie zapisano pliku brak/trojkat_1_2.zir: nie ma takiego katalogu"},
        {{"zapisz", "1", "2", "--katalog", "zajete"},
         1,
         "Nie zapisano pliku zajete/trojkat_1_2.zir: istnieje katalog o tej nazwie"},
        {{"rysuj", "1", "2", "--katalog", "zajete"}, 1, "Nie zapisano pliku zajete/trojkat_1_2.svg"},
        // Options belong after the command; what was typed comes back without control bytes.
        {{"--format", "json", "lista"}, 2, "Opcja \"--format\" stoi przed poleceniem lista"},
        {{"--dane=Dane", "lista", "1"}, 2, "stoi przed poleceniem lista"},
        {{"--format", "csv", "zapisz", "1", "2"}, 2, "Opcja --format nie dotyczy polecenia zapisz"},
        {{"--nic", "lista"}, 2, "Nieznana opcja \"--nic\""},
        {{"--bok", "5"}, 2, "Opcja --bok nalezy do polecen szukaj"},
        {{"--podstawy", "1,2,3"}, 2, "nalezy do polecen zapisz, rysuj"},
        {{"--dane", "Dane", "7"}, 2, "Nieznane polecenie \"7\""},
        {{"help", "nieznane"}, 2, "Nieznane polecenie \"nieznane\""},
        {{"help", "lista", "szukaj"}, 2, "najwyzej nazwe polecenia"},
        {{"lista", "--", "--format"}, 2, "Nieprawidlowy numer trojkata \"--format\""},
        {{"szukaj", "--", "--bok"}, 2, "nie przyjmuje argumentu \"--bok\""},
        {{"lista", "--dane", "Dane", "--dane", "Dane"}, 2, "--dane podana wiecej niz raz"},
        {{"lista", "\n5"}, 2, "Nieprawidlowy numer trojkata \"?5\""},
        {{"lista", " 99999999999\t"}, 2, "Numer trojkata \" 99999999999?\" poza zakresem"},
        {{"lista", "99999999999x"}, 2, "Nieprawidlowy numer"},
        {{"lista", "++5"}, 2, "Nieprawidlowy numer"},
        {{"szukaj", "--bok", "5 5"}, 2, "Nieprawidlowa wartosc opcji --bok: \"5 5\""},
        {{"zapisz", "1", "2", "--katalog", "a\nb\x1b[2J"}, 1, "Nie zapisano pliku a?b?[2J/trojkat_1_2.zir"},
        {{"lista", "--dane", "brak\x1b]0;x\a"}, 1, "Blad w pliku brak?]0;x?/bok_a1.txt"},
    };
    // Folders standing where the files should go.
    fs::create_directories(praca() / "zajete" / "trojkat_1_2.zir");
    // Folders, not files, because a folder of that name stops the writing whatever the rights of
    // the user who runs the test.
    fs::create_directories(praca() / "zajete" / "trojkat_1_2.svg");
    for (const ZlePolecenie& p : przypadki) {
        SCOPED_TRACE(polacz(p.argumenty, " "));
        const Przebieg w = uruchom(p.argumenty);
        EXPECT_EQ(w.kod, p.kod);
        EXPECT_EQ(w.wyjscie, "");
        // Looking for a part of the message leaves the rest of its wording free.
        EXPECT_NE(w.bledy.find(p.w_komunikacie), std::string::npos) << w.bledy;
        // One line end in total, and the next check puts it last: the message is a single full
        // line.
        EXPECT_EQ(std::count(w.bledy.begin(), w.bledy.end(), '\n'), 1) << w.bledy;
        EXPECT_EQ(w.bledy.back(), '\n');
        // Codes 32 to 126 and the line end pass. The escape character, 27, would let typed text
        // control the terminal, and bytes from 127 up are refused as well.
        EXPECT_TRUE(std::all_of(w.bledy.begin(), w.bledy.end(), [](char c) {
            return c == '\n' || (c >= 32 && c < 127);
        })) << w.bledy;
        // The folder is not cleaned between cases, so a file left by one of them would make this
        // fail from there on.
        EXPECT_EQ(pliki(praca()), (std::map<std::string, std::string>{{"zajete", ""}}));
        // Looks inside too: the two folders are still there and nothing, such as a half-written
        // file, stands beside them.
        EXPECT_EQ(pliki(praca() / "zajete"),
                  (std::map<std::string, std::string>{{"trojkat_1_2.svg", ""}, {"trojkat_1_2.zir", ""}}));
    }
}

// A name typed near a known one gets the one line it always had with the
// known name at its end; one near none, or near two alike, the line alone.
TEST_F(Polecenia, NieznanaNazwaBliskaZnanejPodpowiadaZnana)
{
    // linia is the whole message without its line end. In the case with obw...d the literal is
    // split before the d, since a hex escape takes as many hex digits as follow and would swallow
    // it. The two bytes of the letter between come back as two question marks.
    const struct {
        std::vector<std::string> argumenty;
        const char* linia;
    } przypadki[] = {
        {{"arkusz", "--grupa", "4"},
         "Nieznana opcja \"--grupa\"; czy chodzilo o --grupy? (zobacz: trojkaty arkusz --help)"},
        {{"arkusz", "--zadania",
          "obw\xc3\xb3"
          "d"},
         "Nieznany rodzaj zadania \"obw??d\" (boki, obwod, pole, wysokosci, trapez, rownoleglobok, pitagoras, "
         "wysokosc-z-pola, podstawa-z-pola, prawda-falsz, dopasowanie); czy chodzilo o obwod? (zobacz: trojkaty "
         "--help)"},
        {{"arkusz", "--zadania", "pole,Wysokosci"},
         "Nieznany rodzaj zadania \"Wysokosci\" (boki, obwod, pole, wysokosci, trapez, rownoleglobok, pitagoras, "
         "wysokosc-z-pola, podstawa-z-pola, prawda-falsz, dopasowanie); czy chodzilo o wysokosci? (zobacz: trojkaty "
         "--help)"},
        // The exam's closed kinds are known by name too.
        {{"arkusz", "--zadania", "pole,prawda-falsz,dopasowania"},
         "Nieznany rodzaj zadania \"dopasowania\" (boki, obwod, pole, wysokosci, trapez, rownoleglobok, pitagoras, "
         "wysokosc-z-pola, podstawa-z-pola, prawda-falsz, dopasowanie); czy chodzilo o dopasowanie? (zobacz: trojkaty "
         "--help)"},
        {{"arkusz", "--zadania", "prawda-falsz,prawda-fasz"},
         "Nieznany rodzaj zadania \"prawda-fasz\" (boki, obwod, pole, wysokosci, trapez, rownoleglobok, pitagoras, "
         "wysokosc-z-pola, podstawa-z-pola, prawda-falsz, dopasowanie); czy chodzilo o prawda-falsz? (zobacz: "
         "trojkaty --help)"},
        {{"lsita"}, "Nieznane polecenie \"lsita\"; czy chodzilo o lista? (zobacz: trojkaty --help)"},
        {{"help", "szukja"}, "Nieznane polecenie \"szukja\"; czy chodzilo o szukaj? (zobacz: trojkaty --help)"},
        {{"--dane", "Dane", "zapsz"}, "Nieznane polecenie \"zapsz\"; czy chodzilo o zapisz? (zobacz: trojkaty --help)"},
        {{"szukaj", "--obwd-od", "5"},
         "Nieznana opcja \"--obwd-od\"; czy chodzilo o --obwod-od? (zobacz: trojkaty szukaj --help)"},
        // An option of another command: named, and its own line says where it belongs.
        {{"lista", "--grupa"}, "Nieznana opcja \"--grupa\"; czy chodzilo o --grupy? (zobacz: trojkaty lista --help)"},
        {{"--formt", "csv", "lista"}, "Nieznana opcja \"--formt\"; czy chodzilo o --format? (zobacz: trojkaty --help)"},
        // Nothing near, or too short to tell: the line as it was.
        {{"nieznane"}, "Nieznane polecenie \"nieznane\" (zobacz: trojkaty --help)"},
        {{"lista", "--nieznana"}, "Nieznana opcja \"--nieznana\" (zobacz: trojkaty lista --help)"},
        {{"lista", "-x"}, "Nieznana opcja \"-x\" (zobacz: trojkaty lista --help)"},
        {{"arkusz", "--zadania", "kolo"},
         "Nieznany rodzaj zadania \"kolo\" (boki, obwod, pole, wysokosci, trapez, rownoleglobok, pitagoras, "
         "wysokosc-z-pola, podstawa-z-pola, prawda-falsz, dopasowanie) (zobacz: trojkaty --help)"},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(polacz(p.argumenty, " "));
        const Przebieg w = uruchom(p.argumenty);
        EXPECT_EQ(w.kod, 2);
        // Compared whole, so a suggestion too many is caught as well as a missing one.
        EXPECT_EQ(w.bledy, std::string(p.linia) + "\n");
    }
}

// The same command line, read the same way: "--" ends the options, a number
// may have blanks around it and a leading '+' (as at the browser's prompts).
TEST_F(Polecenia, ZapisyTakSamoZnaczace)
{
    // In each pair the first command line is the unusual spelling and the second the plain one;
    // the two must do the same.
    const std::vector<std::string> przypadki[][2] = {
        {{"lista", "--", "5", "7"}, {"lista", "5", "7"}},
        {{"lista", "--format", "csv", "--", "5"}, {"lista", "5", "--format=csv"}},
        {{"lista", "+5", " 7 "}, {"lista", "5", "7"}},
        {{"lista", "\t973\r"}, {"lista", "973"}},
        {{"szukaj", "--bok", " +5", "--ha=+4 "}, {"szukaj", "--bok", "5", "--ha", "4"}},
        {{"szukaj", "--obwod", "36", "--"}, {"szukaj", "--obwod", "36"}},
        {{"zapisz", "--", "57", "312"}, {"zapisz", "57", "312"}},
        {{"zapisz", "+57", "--podstawy", "+4, 4 ,6"}, {"zapisz", "57", "--podstawy", "4,4,6"}},
        {{"zapisz", "--podstawy", "-5,+100,7", "--", "+57"}, {"zapisz", "57", "--podstawy=-5,100,7"}},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(polacz(p[0], " "));
        // The unusual spelling runs first and its result is checked after the plain one is known
        // to work.
        const Przebieg rowny = uruchom(p[0]);
        // For lista and szukaj this stays empty, and the comparison below then says that neither
        // spelling wrote a file.
        const std::map<std::string, std::string> pliki_rownego = pliki(praca());
        // The files go before the second run, so what is found afterwards was written by that run
        // and not left from the first.
        for (const auto& [nazwa, tresc] : pliki_rownego)
            fs::remove(praca() / nazwa);
        const Przebieg wzor = uruchom(p[1]);
        // Two command lines that fail alike would also be equal, so the plain one must succeed.
        ASSERT_EQ(wzor.kod, 0) << wzor.bledy;
        EXPECT_EQ(rowny.kod, 0);
        EXPECT_EQ(rowny.bledy, wzor.bledy);
        EXPECT_EQ(rowny.wyjscie, wzor.wyjscie);
        EXPECT_EQ(pliki_rownego, pliki(praca()));
        for (const auto& [nazwa, tresc] : pliki(praca()))
            fs::remove(praca() / nazwa);
    }
}

// A catalogue of the shipped triangles with triangle 1 replaced, in `folder`.
void katalog_z_pierwszym(const fs::path& folder, const char* a1, const char* a2, const char* ha)
{
    // Makes the missing parents as well, and does nothing when the folder is there.
    fs::create_directories(folder);
    // The order has to be that of NAZWY_PLIKOW, as one index picks both the value and the file it
    // goes into.
    const char* const pierwsze[] = {a1, a2, ha};
    for (int t = 0; t < 3; ++t) {
        std::vector<std::string> rekordy = linie(wspolne::czytaj(fs::path(ZRODLA) / "Dane" / wspolne::NAZWY_PLIKOW[t]));
        // A record is a line with the number and a semicolon. Just the first line is replaced, so
        // the other triangles keep their numbers.
        rekordy[0] = std::string(pierwsze[t]) + ";";
        // linie() has taken the line ends away; they are put back between the records and after
        // the last.
        wspolne::zapisz(folder / wspolne::NAZWY_PLIKOW[t], polacz(rekordy, "\n") + "\n");
    }
}

// Which catalogue a command reads: --dane, then TROJKATY_DANE, then Dane/ here
// when it holds the three files, then the one installed beside the program
// (here a copy of the program in a prefix of its own).
TEST_F(Polecenia, WyborKataloguDanych)
{
    // The copy lies in bin/ and its catalogue in share/trojkaty/ beside it, the layout of an
    // installed program.
    const fs::path prefiks = folder() / "prefiks";
    fs::create_directories(prefiks / "bin");
    fs::create_directories(prefiks / "share" / "trojkaty");
    fs::copy_file(PROGRAM, prefiks / "bin" / "trojkaty");
    fs::copy(fs::path(ZRODLA) / "Dane", prefiks / "share" / "trojkaty" / "Dane", fs::copy_options::recursive);
    katalog_z_pierwszym(folder() / "duzy", "27000", "27000", "36000");  // 3,3,4 times 9000
    // With 4, 4 and 3 the first triangle has the sides 8, 5 and 5, so its row differs from the
    // shipped one in the second field already.
    katalog_z_pierwszym(folder() / "inny", "4", "4", "3");
    // SetUp has put a whole catalogue here, which would be chosen before the installed one.
    fs::remove_all(praca() / "Dane");

    // The beginning of the first triangle's row is enough to tell which catalogue was read.
    const std::string zainstalowany = "1,3,3,4,";
    const std::string inny = "1,4,4,3,";
    // The sides are 54000, 45000 and 45000, the area is 54000 * 36000 / 2 = 972000000, and
    // 1944000000 / 45000 = 43200 gives whole heights, written over 1.
    const std::string duzy = "1,27000,27000,36000,54000,45000,45000,43200,43200,144000,972000000,43200,1,43200,1\n";
    // Each case sets up the sources of a catalogue and names the one that should win. In the
    // broken catalogue the first triangle is 4, 4, 4, whose side would be the root of 32 and so
    // not whole.
    const struct {
        const char* opis;
        // An empty text is different from nullptr: the variable is then set, but to nothing.
        const char* srodowisko;  // TROJKATY_DANE, nullptr for unset
        const char* dane;        // --dane, nullptr for none
        std::function<void()> przygotuj;
        std::string poczatek;  // of the triangle's CSV row, or of the error
    } przypadki[] = {
        {"no Dane/ here", nullptr, nullptr, [] {}, zainstalowany},
        {"an unrelated empty Dane/", nullptr, nullptr, [&] { fs::create_directory(praca() / "Dane"); }, zainstalowany},
        {"a Dane/ with two of the files", nullptr, nullptr,
         [&] {
             // The helper writes the three files and the next line takes one away, which leaves a
             // folder that must not count as a catalogue.
             katalog_z_pierwszym(praca() / "Dane", "4", "4", "3");
             fs::remove(praca() / "Dane" / "wys_ha.txt");
         },
         zainstalowany},
        {"a whole Dane/", nullptr, nullptr, [&] { katalog_z_pierwszym(praca() / "Dane", "4", "4", "3"); }, inny},
        {"a whole but broken Dane/ is reported", nullptr, nullptr,
         [&] { katalog_z_pierwszym(praca() / "Dane", "4", "4", "4"); }, "Blad w pliku Dane/bok_"},
        {"TROJKATY_DANE over Dane/", "../inny", nullptr, [&] { katalog_z_pierwszym(praca() / "Dane", "4", "4", "4"); },
         inny},
        {"an empty TROJKATY_DANE is not set", "", nullptr, [] {}, zainstalowany},
        {"--dane over TROJKATY_DANE", "../brak", "../duzy", [] {}, duzy},
        {"a missing --dane folder is named", nullptr, "../brak", [] {}, "Blad w pliku ../brak/bok_a1.txt"},
        {"a missing TROJKATY_DANE folder is named", "../brak", nullptr, [] {}, "Blad w pliku ../brak/bok_a1.txt"},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.opis);
        // Cases begin without Dane/ in the working folder, whatever the one before has put there;
        // przygotuj then builds its own.
        fs::remove_all(praca() / "Dane");
        p.przygotuj();
        std::string polecenie = "cd '" + praca().string() + "' && ";
        // unset keeps a value from the environment of the test run out of the case. An assignment
        // in front of the command holds for that command alone.
        polecenie +=
            p.srodowisko == nullptr ? "unset TROJKATY_DANE; " : "TROJKATY_DANE='" + std::string(p.srodowisko) + "' ";
        polecenie += "'" + (prefiks / "bin" / "trojkaty").string() + "' lista 1 1 --format csv";
        if (p.dane != nullptr)
            polecenie += " --dane '" + std::string(p.dane) + "'";
        // Errors are merged into the output, so the last line is either the triangle's row or the
        // message.
        const auto [wyjscie, kod] = wspolne::uruchom(polecenie + " 2>&1");
        const std::vector<std::string> wiersze = linie(wyjscie);
        // The expected text itself says which outcome is meant: one that begins with Blad goes
        // with status 1.
        const bool blad = p.poczatek.rfind("Blad", 0) == 0;
        EXPECT_EQ(kod, blad ? 1 : 0) << wyjscie;
        // The row stands after the header, hence the last line. Without any line the empty output
        // itself is compared and fails.
        const std::string& wiersz = wiersze.empty() ? wyjscie : wiersze.back();
        // rfind with position 0 tests for a beginning. One expected text ends with a line end,
        // which linie() has removed from the row; the comparison in the brackets gives 1 for it
        // and shortens the text by that much.
        EXPECT_EQ(wiersz.rfind(p.poczatek.substr(0, p.poczatek.size() - (p.poczatek.back() == '\n')), 0), 0u)
            << wyjscie;
    }
    // The big triangle's area and heights exactly, not to six digits.
    const auto [wyjscie, kod] =
        wspolne::uruchom("cd '" + praca().string() + "' && '" PROGRAM "' lista 1 1 --format json --dane ../duzy");
    EXPECT_EQ(kod, 0);
    EXPECT_NE(wyjscie.find("\"pole\": 972000000, \"hb_licznik\": 43200, \"hb_mianownik\": 1"), std::string::npos)
        << wyjscie;
}

// A closed or full output is a failure; a pipe whose reader has gone is not.
TEST_F(Polecenia, WyjscieKtoregoNieDaSieZapisac)
{
    // Long and short lists, helps, the version and JSON, since an output of a few bytes may fail
    // at another moment than one that fills a buffer.
    const std::vector<std::string> polecenia[] = {{"lista"},         {"lista", "1", "1"},
                                                  {"--help"},        {"--version"},
                                                  {"help", "lista"}, {"szukaj", "--bok", "5", "--format", "json"}};
    for (const Wyjscie wyjscie : {Wyjscie::zamkniete, Wyjscie::potok_bez_czytelnika, Wyjscie::pelne}) {
        for (const std::vector<std::string>& argumenty : polecenia) {
            // The kind of output appears in the trace as its number in the enum.
            SCOPED_TRACE(polacz(argumenty, " ") + ", output " + std::to_string(static_cast<int>(wyjscie)));
            const Przebieg w = uruchom(argumenty, "", wyjscie);
            // Here the reader has gone away, which counts as a normal end: status 0 and silence.
            // The rest of the loop body is about the other two kinds.
            if (wyjscie == Wyjscie::potok_bez_czytelnika) {
                EXPECT_EQ(w.kod, 0);
                EXPECT_EQ(w.bledy, "");
                continue;
            }
            EXPECT_EQ(w.kod, 1);
            // Just the beginning is fixed, because the reason after the colon depends on the kind
            // of failure.
            EXPECT_EQ(w.bledy.rfind("Nie mozna wypisac wyniku: ", 0), 0u) << w.bledy;
            EXPECT_EQ(std::count(w.bledy.begin(), w.bledy.end(), '\n'), 1) << w.bledy;
        }
    }
}

// The browser takes --dane too, and only the options that are its own.
TEST_F(Polecenia, PrzegladarkaZKatalogiemZOpcji)
{
    // With the local catalogue gone, the browser cannot fall back on it if the option is ignored.
    fs::remove_all(praca() / "Dane");
    const std::string dane = (fs::path(ZRODLA) / "Dane").string();
    // The first list names its type, from which the others in bare braces take theirs. The cases
    // are the two spellings of the option and a closing "--" with nothing after it.
    for (const std::vector<std::string>& argumenty :
         {std::vector<std::string>{"--dane", dane}, {"--dane=" + dane}, {"--dane", dane, "--"}}) {
        SCOPED_TRACE(polacz(argumenty, " "));
        // The single key K is the whole input, and the browser must end with status 0 after it.
        const Przebieg w = uruchom(argumenty, "K");
        EXPECT_EQ(w.kod, 0) << w.bledy;
        EXPECT_NE(w.wyjscie.find("TROJKATY"), std::string::npos);
    }
    const Przebieg brak = uruchom({"--dane", "brak"}, "K");
    EXPECT_EQ(brak.kod, 1);
    // An unreadable catalogue is reported before anything is drawn.
    EXPECT_EQ(brak.wyjscie, "");
    EXPECT_EQ(brak.bledy.rfind("Blad w pliku brak/bok_a1.txt: ", 0), 0u) << brak.bledy;
}

// The general help names every command and option; a command's own help
// (three ways to ask) names its options and no other command's.
TEST_F(Polecenia, PomocIWersja)
{
    // Words are looked for anywhere in the text, so the help may be rearranged freely, but a new
    // command or option should be added here.
    const char* const WSZYSTKIE[] = {"lista",
                                     "szukaj",
                                     "zapisz",
                                     "rysuj",
                                     "arkusz",
                                     "--obwod-od",
                                     "--obwod-do",
                                     "--bok-od",
                                     "--bok-do",
                                     "--ostrokatny",
                                     "--rozwartokatny",
                                     "--roznoboczny",
                                     "--liczba",
                                     "--zadania",
                                     "--grupy",
                                     "--ziarno",
                                     "--tytul",
                                     "--format",
                                     "--bok",
                                     "--ha",
                                     "--obwod",
                                     "--pole",
                                     "--rownoramienny",
                                     "--prostokatny",
                                     "--calkowite-wysokosci",
                                     "--hb-calkowita",
                                     "--podstawy",
                                     "--katalog",
                                     "--skala",
                                     "--dane",
                                     "--version",
                                     "TROJKATY_DANE",
                                     "help"};
    // All three spellings must give the full text, with status 0 and nothing on standard error.
    for (const std::vector<std::string>& argumenty : {std::vector<std::string>{"--help"}, {"-h"}, {"help"}}) {
        SCOPED_TRACE(polacz(argumenty, " "));
        const Przebieg w = uruchom(argumenty);
        EXPECT_EQ(w.kod, 0);
        EXPECT_EQ(w.bledy, "");
        for (const char* slowo : WSZYSTKIE)
            EXPECT_NE(w.wyjscie.find(slowo), std::string::npos) << slowo;
    }
    const struct {
        const char* polecenie;
        // A word in cudze is searched as a part of the text, so --bok among them rules out
        // --bok-od and --bok-do as well.
        std::vector<std::string> swoje, cudze;
    } polecenia[] = {
        {"lista", {"--format", "--dane", "OD"}, {"--bok", "--podstawy", "--katalog", "szukaj"}},
        {"szukaj", {"--format", "--bok", "--calkowite-wysokosci", "--dane"}, {"--podstawy", "--katalog"}},
        {"zapisz", {"--podstawy", "--katalog", "--dane", "N1 N2", "--format", "ggb"}, {"--bok", "--skala", "szukaj"}},
        {"rysuj", {"--podstawy", "--katalog", "--skala", ".svg"}, {"--format", "--ha"}},
    };
    for (const auto& p : polecenia) {
        // The answer to help with the command's name is the reference for the three other ways
        // below.
        const Przebieg pierwsza = uruchom({"help", p.polecenie});
        // The folder inny does not exist here; help has to come out all the same, so it cannot
        // depend on reading a catalogue.
        for (const std::vector<std::string>& argumenty : {std::vector<std::string>{p.polecenie, "--help"},
                                                          {p.polecenie, "-h"},
                                                          {p.polecenie, "--dane", "inny", "--help"}}) {
            SCOPED_TRACE(polacz(argumenty, " "));
            const Przebieg w = uruchom(argumenty);
            EXPECT_EQ(w.kod, 0);
            EXPECT_EQ(w.bledy, "");
            EXPECT_EQ(w.wyjscie, pierwsza.wyjscie);
        }
        SCOPED_TRACE(p.polecenie);
        EXPECT_NE(pierwsza.wyjscie.find(std::string("trojkaty ") + p.polecenie), std::string::npos);
        for (const std::string& slowo : p.swoje)
            EXPECT_NE(pierwsza.wyjscie.find(slowo), std::string::npos) << slowo;
        for (const std::string& slowo : p.cudze)
            EXPECT_EQ(pierwsza.wyjscie.find(slowo), std::string::npos) << slowo;
    }
    // The number of the version is left open; the name in front and the licence are what is
    // checked.
    const Przebieg wersja = uruchom({"--version"});
    EXPECT_EQ(wersja.kod, 0);
    EXPECT_EQ(wersja.wyjscie.rfind("trojkaty ", 0), 0u);
    EXPECT_NE(wersja.wyjscie.find("MIT"), std::string::npos);
    // Asked after a command, --version gives the same text as asked alone.
    for (const char* polecenie : {"lista", "szukaj", "zapisz", "rysuj"})
        EXPECT_EQ(uruchom({polecenie, "--version"}).wyjscie, wersja.wyjscie) << polecenie;
}

// The program copied alone, without its extensions' program: the commands
// that need them say so in one line instead of failing some other way.
TEST_F(Polecenia, BezRozszerzenPolecenieMowiCzegoBrakuje)
{
    // A folder of its own, because the program looks for the second one beside itself and must not
    // find the one from the build.
    const fs::path sam = praca() / "sam";
    fs::create_directories(sam / "Dane");
    fs::copy_file(PROGRAM, sam / "trojkaty");
    // The catalogue is there, so the messages below are about the missing program and nothing
    // else.
    for (const char* plik : {"bok_a1.txt", "bok_a2.txt", "wys_ha.txt"})
        fs::copy_file(praca() / "Dane" / plik, sam / "Dane" / plik);
    // Each names what to install and how to build it again, and makes nothing:
    // zapisz needs them only for .ggb files, and then writes not even the .zir.
    const struct {
        std::vector<std::string> argumenty;
        std::string bledy;
        // A file that must not appear, or an empty text for a command that would write none.
        const char* nie_ma;
    } przypadki[] = {
        {{"rysuj", "1", "2"},
         "Polecenie rysuj jest niedostepne: program zbudowano bez bibliotek cairo i pango; zainstaluj je (sudo "
         "apt-get install pkg-config libcairo2-dev libpango1.0-dev) i zbuduj program ponownie w folderze zrodel: "
         "cmake -S . -B build -DTROJKATY_RYSUNKI=ON && cmake --build build\n",
         "trojkat_1_2.svg"},
        {{"zapisz", "1", "2", "--format", "zir,ggb"},
         "Polecenie zapisz --format ggb jest niedostepne: program zbudowano bez bibliotek libzip; zainstaluj je "
         "(sudo apt-get install pkg-config libzip-dev) i zbuduj program ponownie w folderze zrodel: cmake -S . -B "
         "build -DTROJKATY_GEOGEBRA=ON && cmake --build build\n",
         "trojkat_1_2.zir"},
        {{"arkusz"},
         "Polecenie arkusz jest niedostepne: program zbudowano bez bibliotek cairo i pango; zainstaluj je (sudo "
         "apt-get install pkg-config libcairo2-dev libpango1.0-dev) i zbuduj program ponownie w folderze zrodel: "
         "cmake -S . -B build -DTROJKATY_RYSUNKI=ON && cmake --build build\n",
         "arkusz.pdf"},
        {{"serwer", "--port", "0"},
         "Polecenie serwer jest niedostepne: program zbudowano bez bibliotek libmicrohttpd; zainstaluj je (sudo "
         "apt-get install pkg-config libmicrohttpd-dev) i zbuduj program ponownie w folderze zrodel: cmake -S . -B "
         "build -DTROJKATY_SERWER=ON && cmake --build build\n",
         ""},
    };
    for (const auto& p : przypadki) {
        // The copy is started by its own path and not through uruchom(), which would run PROGRAM.
        std::vector<std::string> argv = {(sam / "trojkaty").string()};
        argv.insert(argv.end(), p.argumenty.begin(), p.argumenty.end());
        SCOPED_TRACE(p.argumenty[0]);
        const Przebieg w = wspolne::wykonaj(argv, sam, "");
        EXPECT_EQ(w.kod, 2);
        EXPECT_EQ(w.wyjscie, "");
        // The whole message is compared, with the packages and the build option that belong to the
        // command.
        EXPECT_EQ(w.bledy, p.bledy);
        // Joined with an empty name the path would be the folder itself, which exists, so the case
        // without a file has to be left out.
        if (*p.nie_ma != '\0') {
            EXPECT_FALSE(fs::exists(sam / p.nie_ma));
        }
    }
    // The browser's own commands still work there.
    EXPECT_EQ(wspolne::wykonaj({(sam / "trojkaty").string(), "lista", "1", "1"}, sam, "").kod, 0);
}

// The browser does not pay for the pictures: the program needs none of the
// drawing libraries, and no maths library of its own (the sanitizer builds'
// shared C++ runtime brings one).
TEST(Program, NiePotrzebujeBibliotekRysunkow)
{
    // readelf lists what the program itself asks for, not what those libraries load in turn.
    const auto [dynamiczne, kod] = wspolne::uruchom(std::string("readelf -d '") + PROGRAM + "'");
    ASSERT_EQ(kod, 0);
    std::vector<std::string> potrzebne;
    for (const std::string& linia : linie(dynamiczne)) {
        // The phrase searched for is 17 characters long, so the name starts 17 after its beginning
        // and runs to the closing bracket.
        const std::size_t od = linia.find("Shared library: [");
        if (od != std::string::npos)
            potrzebne.push_back(linia.substr(od + 17, linia.find(']', od) - od - 17));
    }
    // If the format of the listing changed, nothing would be found and the checks below would pass
    // for no reason.
    ASSERT_FALSE(potrzebne.empty());
    // Compares beginnings, so the version at the end of a library's name does not matter.
    const auto jest = [&](const std::string& poczatek) {
        return std::any_of(potrzebne.begin(), potrzebne.end(),
                           [&](const std::string& b) { return b.rfind(poczatek, 0) == 0; });
    };
    for (const char* biblioteka :
         {"libcairo", "libpango", "libglib", "libgobject", "libfontconfig", "libfreetype", "libharfbuzz", "libzip"})
        EXPECT_FALSE(jest(biblioteka)) << biblioteka;
    // A shared libstdc++ needs libm itself, so the check applies just when the runtime is linked
    // in. The dot in "libm." keeps the pattern from matching libmicrohttpd.
    if (!jest("libstdc++")) {
        EXPECT_FALSE(jest("libm.")) << "libm";
    }
}

// A drawing or a worksheet starts a program without the server's and the .ggb
// files' libraries, nor what they bring (GnuTLS, libcrypto): loading them took
// a third of a worksheet's start-up. The program with the server has them.
TEST(Program, RysunkiNieLadujaBibliotekSerweraIGgb)
{
    // The companion programs are looked for beside the main one, in the build folder.
    const fs::path budowa = fs::path(PROGRAM).parent_path();
    if (!fs::exists(budowa / "trojkaty-rysunki"))
        GTEST_SKIP() << "built without cairo and pango";
    // ldd follows the dependencies of dependencies, so libraries brought in by others are seen
    // too, which the listing of readelf would not show.
    const auto ladowane = [](const fs::path& program) {
        const auto [wynik, kod] = wspolne::uruchom("ldd '" + program.string() + "'");
        // A fatal assertion cannot be used here, since the lambda returns a value.
        EXPECT_EQ(kod, 0) << wynik;
        return wynik;
    };
    const std::string rysunki = ladowane(budowa / "trojkaty-rysunki");
    // The libraries that must be there are checked first; they show that the listing is a real one
    // before the absence of others is read from it.
    EXPECT_NE(rysunki.find("libcairo"), std::string::npos) << rysunki;
    EXPECT_NE(rysunki.find("libpangocairo"), std::string::npos) << rysunki;
    for (const char* biblioteka : {"libmicrohttpd", "libgnutls", "libzip", "libcrypto"})
        EXPECT_EQ(rysunki.find(biblioteka), std::string::npos) << biblioteka;
    // This program depends on how the build was set up, so it is examined just when it exists.
    if (fs::exists(budowa / "trojkaty-rozszerzenia")) {
        const std::string wszystkie = ladowane(budowa / "trojkaty-rozszerzenia");
        EXPECT_NE(wszystkie.find("libcairo"), std::string::npos) << wszystkie;
    }
}

}  // namespace
