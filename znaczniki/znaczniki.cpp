/*
 * Escapes text for markup and finds the known name nearest to a mistyped one. Both jobs step
 * through text with the same UTF-8 decoder and move on by one byte where it finds no character, so
 * broken input cannot stall them. For the name search, both names are first folded to plain
 * lower-case codes, then compared by edit distance, and the nearest is kept only if it is close
 * enough and has no equal rival.
 */
#include "znaczniki/znaczniki.h"

#include "jezyki/jezyki.h"

#include <algorithm>
#include <iterator>
#include <limits>

std::size_t znak_utf8(const std::string& tekst, std::size_t i, std::uint32_t& kod)
{
    const auto bajt = [&](std::size_t k) { return static_cast<unsigned char>(tekst[k]); };
    const unsigned char c = bajt(i);
    // The lead byte's high bits give the length; a continuation byte or one from 0xF8 up gives 0.
    // The size check must come before the following bytes are read.
    const std::size_t dlugosc = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
    if (dlugosc == 0 || i + dlugosc > tekst.size())
        return 0;
    // The mask drops the length bits. For C3 B3, 0xC3 & 0x1F is 3, and 3 << 6 | 0x33 makes 0xF3.
    kod = dlugosc == 1 ? c : c & (0x7F >> dlugosc);
    for (std::size_t k = 1; k < dlugosc; ++k) {
        if ((bajt(i + k) & 0xC0) != 0x80)
            return 0;
        kod = (kod << 6) | (bajt(i + k) & 0x3F);
    }
    // Indexed by length: the smallest code that needs that many bytes. C0 80 decodes to 0, below
    // 0x80, so it is refused as overlong.
    const std::uint32_t najmniejszy[] = {0, 0, 0x80, 0x800, 0x10000};
    if (kod < najmniejszy[dlugosc] || kod > 0x10FFFF || (kod >= 0xD800 && kod < 0xE000))
        return 0;
    return dlugosc;
}

std::string w_znacznikach(const std::string& tekst, Ucieczka jak)
{
    const char* const ZASTEPCZY = "\xEF\xBF\xBD";
    std::string wynik;
    wynik.reserve(tekst.size());
    for (std::size_t i = 0; i < tekst.size();) {
        std::uint32_t kod = 0;
        const std::size_t n = znak_utf8(tekst, i, kod);
        if (n == 0) {
            wynik += ZASTEPCZY;  // one for each byte that starts no character
            ++i;
            continue;
        }
        const bool odstep = kod == '\t' || kod == '\n' || kod == '\r';
        if (odstep && jak.odstepy == Odstepy::zostaja)
            wynik += static_cast<char>(kod);
        else if (odstep && jak.odstepy == Odstepy::odwolaniami)
            wynik += "&#" + std::to_string(kod) + ";";
        else if (kod < 0x20 || kod == 0x7F)
            wynik += ZASTEPCZY;
        else if (kod == '&')
            wynik += "&amp;";
        else if (kod == '<')
            wynik += "&lt;";
        else if (kod == '>')
            wynik += "&gt;";
        else if (kod == '"')
            wynik += "&quot;";
        else if (kod == '\'' && jak.apostrof)
            wynik += "&#39;";
        else
            wynik.append(tekst, i, n);
        i += n;
    }
    return wynik;
}

namespace {

// Lower case, and the Polish letters without their marks: one code a character.
std::vector<std::uint32_t> bez_znakow(const std::string& tekst)
{
    // Capitals are listed too, because the lower-casing below covers only A to Z.
    static const struct {
        std::uint32_t z, na;
    } POLSKIE[] = {
        {0x105, 'a'}, {0x104, 'a'}, {0x107, 'c'}, {0x106, 'c'}, {0x119, 'e'}, {0x118, 'e'},
        {0x142, 'l'}, {0x141, 'l'}, {0x144, 'n'}, {0x143, 'n'}, {0xF3, 'o'},  {0xD3, 'o'},
        {0x15B, 's'}, {0x15A, 's'}, {0x17A, 'z'}, {0x179, 'z'}, {0x17C, 'z'}, {0x17B, 'z'},
    };
    std::vector<std::uint32_t> wynik;
    for (std::size_t i = 0; i < tekst.size();) {
        std::uint32_t kod = static_cast<unsigned char>(tekst[i]);
        const std::size_t n = znak_utf8(tekst, i, kod);
        i += n == 0 ? 1 : n;
        if (kod >= 'A' && kod <= 'Z')
            kod += 'a' - 'A';
        const auto* polska =
            std::find_if(std::begin(POLSKIE), std::end(POLSKIE), [&](const auto& p) { return p.z == kod; });
        if (polska != std::end(POLSKIE))
            kod = polska->na;
        wynik.push_back(kod);
    }
    return wynik;
}

// Edits from one to the other, a swap of neighbours one edit (optimal string alignment).
std::size_t odleglosc(const std::vector<std::uint32_t>& a, const std::vector<std::uint32_t>& b)
{
    // d[i][j] is the cost of turning the first i codes of a into the first j of b; the borders are
    // pure deletions and insertions.
    std::vector<std::vector<std::size_t>> d(a.size() + 1, std::vector<std::size_t>(b.size() + 1));
    for (std::size_t i = 0; i <= a.size(); ++i)
        d[i][0] = i;
    for (std::size_t j = 0; j <= b.size(); ++j)
        d[0][j] = j;
    for (std::size_t i = 1; i <= a.size(); ++i) {
        for (std::size_t j = 1; j <= b.size(); ++j) {
            const std::size_t zmiana = a[i - 1] == b[j - 1] ? 0 : 1;
            d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + zmiana});
            // A swap continues from before both characters: "gurpa" to "grupa" costs 1, where two
            // changes would cost 2.
            if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1])
                d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
        }
    }
    return d[a.size()][b.size()];
}

}  // namespace

std::string podobna_nazwa(const std::string& wpisana, const std::vector<std::string>& znane)
{
    // Past this no name is near: and the table stays small.
    constexpr std::size_t NAJDLUZSZA = 64;
    if (wpisana.empty() || wpisana.size() > NAJDLUZSZA)
        return "";
    const std::vector<std::uint32_t> wpisane = bez_znakow(wpisana);
    std::string najblizsza;
    std::size_t najmniej = std::numeric_limits<std::size_t>::max();
    bool jedyna = false;
    for (const std::string& znana : znane) {
        const std::vector<std::uint32_t> z = bez_znakow(znana);
        const std::size_t o = odleglosc(wpisane, z);
        // A letter or two ("-o", "-h") is near anything short: only its case may differ.
        const std::size_t dozwolona = z.size() <= 2 ? 0 : z.size() <= 4 ? 1 : 2;
        // The first name within its limit passes, since najmniej starts at the largest value.
        if (o > dozwolona || o > najmniej)
            continue;
        // Worked out before najblizsza and najmniej change, as it compares with the best so far: a
        // nearer name stands alone, an equally near different one makes a tie.
        jedyna = o < najmniej || znana == najblizsza;
        if (o < najmniej)
            najblizsza = znana;
        najmniej = o;
    }
    // A name typed exactly gets no suggestion, but "obwod" for "obwód" does: their distance is 0
    // while their bytes differ.
    return jedyna && najblizsza != wpisana ? najblizsza : "";
}

std::string czy_chodzilo_o(const std::string& wpisana, const std::vector<std::string>& znane)
{
    const std::string podobna = podobna_nazwa(wpisana, znane);
    return podobna.empty() ? "" : wstaw(tr("; czy chodzilo o %s?"), {podobna});
}
