// The worksheet as a quiz a teacher imports into Moodle (Moodle XML or GIFT):
// the same tasks, their key's answers, the typical mistakes as wrong answers
// with the key's words, each task's figure inside its question. Text only.
#pragma once

#include "arkusz/arkusz.h"

#include <string>
#include <vector>

enum class FormatQuizu { moodle, gift };

// "arkusz.xml", "arkusz.gift": the file -o names by default.
const char* plik_quizu(FormatQuizu format);

// An exact value of the key: licznik / mianownik in lowest terms.
struct WartoscKlucza {
    std::int64_t licznik = 0;
    std::int64_t mianownik = 1;
};
// The key's "13", "84.5", "3/5", "24 3/13"; false for anything else.
bool czytaj_wartosc(const std::string& tekst, WartoscKlucza& wartosc);
// Its decimal with a point ("0.6", "84.5"); "" where it has no finite one.
std::string dziesietnie(const WartoscKlucza& wartosc);
// How a pupil may write the value: for a fraction the mixed one ("24 3/13"),
// the improper one ("315/13") and where finite its decimal with a point and a
// comma; for a whole number or a decimal, that alone.
std::vector<std::string> zapisy_wartosci(const std::string& tekst);

// The base64 of bytes (RFC 4648, with padding).
std::string base64(const std::string& bajty);
// A text in GIFT: ~ = # { } : and the backslash escaped.
std::string w_gift(const std::string& tekst);

// The quiz of a worksheet. figury[g][t] is the SVG of task t of group g (""
// for none); uklad gives the unit and (Moodle XML) the points of a task.
std::string quiz_moodle(const Arkusz& arkusz, const UkladStron& uklad,
                        const std::vector<std::vector<std::string>>& figury);
std::string quiz_gift(const Arkusz& arkusz, const UkladStron& uklad,
                      const std::vector<std::vector<std::string>>& figury);

// The quiz of the settings' worksheet, the same tasks as its PDF, each figure
// drawn as an SVG (cairo and pango, in trojkaty_arkusz_pdf); uloz_arkusz's
// Blad where there is none. `uwaga` gets Arkusz::uwaga.
std::string arkusz_quiz(const Katalog& katalog, const UstawieniaArkusza& ustawienia, FormatQuizu format,
                        std::string* uwaga = nullptr);
