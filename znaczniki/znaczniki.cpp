/*
 * Escapes text for markup one UTF-8 character at a time. w_znacznikach gets each length and code
 * point from znak_utf8, then copies, escapes or replaces the character, so bytes that fail to
 * decode are not copied.
 */
#include "znaczniki/znaczniki.h"

std::size_t znak_utf8(const std::string& tekst, std::size_t i, std::uint32_t& kod)
{
    const auto bajt = [&](std::size_t k) { return static_cast<unsigned char>(tekst[k]); };
    const unsigned char c = bajt(i);
    // The lead byte's top bits give the length; a continuation byte (0x80 to 0xBF) matches none
    // and gives 0.
    const std::size_t dlugosc = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
    if (dlugosc == 0 || i + dlugosc > tekst.size())
        return 0;
    // The mask keeps the lead byte's payload: C3 A9 gives 3, then 3 << 6 | 0x29 = 0xE9.
    kod = dlugosc == 1 ? c : c & (0x7F >> dlugosc);
    for (std::size_t k = 1; k < dlugosc; ++k) {
        if ((bajt(i + k) & 0xC0) != 0x80)
            return 0;
        kod = (kod << 6) | (bajt(i + k) & 0x3F);
    }
    // Indexed by length, the least code that needs it: C0 80 decodes to 0, below 0x80, and is
    // refused.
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
            // Only one byte is skipped, as the next may start a character: E2 82 41 gives two
            // U+FFFD and then A.
            ++i;
            continue;
        }
        const bool odstep = kod == '\t' || kod == '\n' || kod == '\r';
        // Blanks come before the control test because all three are below 0x20; with `zastapione`
        // they fall through to it.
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
