// Text put into markup (the .ggb XML, the SVG drawings, the web page), and
// the one reading of UTF-8 that decides what is a character.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// The length of the UTF-8 character at `i` (1 to 4) and its code point; 0
// when the bytes there are no character (cut short, overlong, a surrogate,
// past U+10FFFF).
std::size_t znak_utf8(const std::string& tekst, std::size_t i, std::uint32_t& kod);

// What a tab, a line feed and a carriage return become.
enum class Odstepy {
    zostaja,      // an element's text (SVG): XML keeps them as they are
    odwolaniami,  // an attribute's value (.ggb): &#9; &#10; &#13;, which a parser would turn into spaces
    zastapione,   // the page's one-line texts, often what a request carried: U+FFFD, as any control character
};

// How a text is written in markup; only what the formats need differs.
struct Ucieczka {
    Odstepy odstepy = Odstepy::zostaja;
    bool apostrof = false;  // ' as &#39; too (the page's attributes, whatever their quotes)
};

// & < > " as entities; bytes that are not UTF-8 and the control characters
// no XML may carry (the C0 set but for the blanks above, and DEL) as U+FFFD.
std::string w_znacznikach(const std::string& tekst, Ucieczka jak);

// The known name a typed one was most likely meant as ("--grupy" for
// "--grupa", "obwod" for "obwód"): the one nearest in edits (a character
// added, dropped, changed, or two side by side swapped), without regard to
// case or Polish letters' marks, within 1 edit of a name of 3 or 4
// characters and 2 of a longer one (a name of 1 or 2 by case alone); "" when
// none is that near, or two are equally near.
std::string podobna_nazwa(const std::string& wpisana, const std::vector<std::string>& znane);
// The clause a line on an unknown name ends with: "; czy chodzilo o NAME?"
// for podobna_nazwa's NAME, "" when there is none.
std::string czy_chodzilo_o(const std::string& wpisana, const std::vector<std::string>& znane);
