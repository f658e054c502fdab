// The quiz's figures: each task's figure as the sheet labels it, drawn as an
// SVG sized for a screen, then the quiz's text from the tasks and them.
#include "arkusz/quiz.h"

std::string arkusz_quiz(const Katalog& katalog, const UstawieniaArkusza& ustawienia, FormatQuizu format,
                        std::string* uwaga)
{
    const Arkusz arkusz = uloz_arkusz(katalog, ustawienia);
    if (uwaga != nullptr)
        *uwaga = arkusz.uwaga;
    std::vector<std::vector<std::string>> figury;
    for (const Grupa& g : arkusz.grupy) {
        figury.emplace_back();
        for (const Zadanie& z : g.zadania) {
            Ksztalt k = ksztalt(z);
            k.jednostka = ustawienia.uklad.jednostka;
            // --skala as on the sheet; else the size of the web page's figure.
            double skala = ustawienia.skala_mm;
            if (skala <= 0)
                skala = najwieksza_skala(k, EKRAN_SZEROKOSC_MM, EKRAN_WYSOKOSC_MM);
            if (skala <= 0)
                skala = skala_najmniejszej(k);
            const Rysunek r = rysunek(k, skala);
            figury.back().push_back(tresc_svg({{Punkt{}, r}}, r.szerokosc, r.wysokosc, EKRAN_PX_NA_MM));
        }
    }
    return format == FormatQuizu::moodle ? quiz_moodle(arkusz, ustawienia.uklad, figury)
                                         : quiz_gift(arkusz, ustawienia.uklad, figury);
}
