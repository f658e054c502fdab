// Construction files: file names, layouts into the drawing tables, writers.
#include "export/export.h"

#include "catalogue/catalogue.h"
#include "core/core.h"

#include <cerrno>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

// Turns the measures of the remembered triangles into scaled drawing coordinates and writes them
// as .zir construction files. The wyliczenie_ functions fill the coordinate tables, the tresc_
// functions print texts, points, segments and angles from them, and the zapisz_ functions build a
// file name and hand the matching tresc_ function to zapisz_plik. Everything passes through
// globals, so the measures and typed bases must be in place before the layout, and the layout
// before the writing. A file that can't be written adds a line to bledy_zapisu and does not stop
// the next one.
std::string nazwa_zbioru;
int dlugosc;
int calosc;
int cyfra[3];
char cyfra_tekst;

// The second index of wsp_x, wsp_y and these scaled lengths is the figure: 0 and 1 the triangles,
// 3 the scalene trapezoid, 4 and 5 the right trapezoids over a1 and a2, 6 and 7 the
// parallelograms.
double bok_a14[8];
double bok_a24[8];
double ha_4[8];
double g_podst4[3];
double d_podst4[3];
// The first index runs from left to right along the figure. In wsp_y, 0 is the base line and 1 the
// top line.
double wsp_x[4][8];
double wsp_y[2][8];
// The current scale divisor, set by skala. Being a double, it keeps the divisions of int lengths
// from being truncated.
double iloraz_11;
double iloraz_22;
double wartosc;

namespace {

const char* const NAGLOWEK =
    "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
    "<CaR version=\"12.0\">\n"
    "<Construction>\n"
    "<Window x=\"0.0\" y=\"0.0\" w=\"8.0\"/>\n"
    "<Objects>\n";
const char* const ZAKONCZENIE = "</Objects>\n</Construction>\n</CaR>\n";

// Text anchors: [side][line] with side 0 left, 1 right; the blanks belong to them.
const char* const KOTWICE[2][6] = {
    {"<Text name=\"Text10\" x=\"-7.5\" y=\"3.0\">", "<Text name=\"Text11\"  x=\"-6.0\" y=\"3.0\">",
     "<Text name=\"Text12\"  x=\"-4.0\" y=\"3.0\">", "<Text name=\"Text13\"  x=\"-7.5\" y=\"2.5\">",
     "<Text name=\"Text14\" x=\"-2.0\" y=\"3.0\">", "<Text name=\"Text15\" x=\"-2.0\" y=\"2.5\">"},
    {"<Text name=\"Text20\" x=\"0.5\" y=\"3.0\">", "<Text name=\"Text21\"  x=\"2.0\" y=\"3.0\">",
     "<Text name=\"Text22\"  x=\"4.0\" y=\"3.0\">", "<Text name=\"Text23\"  x=\"0.5\" y=\"2.5\">",
     "<Text name=\"Text24\" x=\"6.0\" y=\"3.0\">", "<Text name=\"Text25\" x=\"6.0\" y=\"2.5\">"},
};
// Column numbers of KOTWICE, so both must keep the same order.
enum { TYTUL, MIARY, PODZIAL, WYSOKOSCI, POLE, OBWOD };

std::ostream& tekst(std::ostream& plik, int strona, int linia)
{
    return plik << KOTWICE[strona][linia];
}

void punkt(std::ostream& plik, const char* nazwa, double x, double y)
{
    // Coordinates use the stream's default format of six significant digits, so -13/3 is written
    // as -4.33333.
    plik << "<Point name=\"" << nazwa << "\" x=\"" << x << "\" y=\"" << y << "\" shape=\"dot\"></Point>\n";
}

void odcinek(std::ostream& plik, const char* nazwa, const char* od, const char* do_)
{
    plik << "<Segment name=\"" << nazwa << "\" type=\"thick\" from=\"" << od << "\" to=\"" << do_
         << "\"></Segment>\n";
}

void kat(std::ostream& plik, const char* nazwa, const char* pierwszy, const char* wierzcholek, const char* drugi)
{
    // The two escaped bytes are the degree sign in UTF-8, the encoding the header declares. The
    // root is the vertex of the angle; first and second lie on its arms.
    plik << "<Angle name=\"" << nazwa << "\"  showvalue=\"true\" unit=\"\xC2\xB0\" first=\"" << pierwszy
         << "\" root=\"" << wierzcholek << "\" second=\"" << drugi << "\" acute=\"true\"></Angle>\n";
}

// The caller names the end points because names must not clash within a file: P41 is already a
// corner in the trapezoid files, which therefore pass P101 and P102.
void linia_podzialu(std::ostream& plik, const char* gora, const char* dol)
{
    plik << "<Point name=\"" << gora << "\" x=\"0\" y=\"4\" shape=\"dot\"></Point>\n";
    plik << "<Point name=\"" << dol << "\" x=\"0\" y=\"-4\" shape=\"dot\"></Point>\n";
    odcinek(plik, "S00", gora, dol);
}

void pole_i_obwod(std::ostream& plik, int strona, int pole_, int obwod)
{
    tekst(plik, strona, POLE) << "P =" << pole_ << " </Text>\n";
    tekst(plik, strona, OBWOD) << "L =" << obwod << "</Text>\n";
}

// The measure texts of the triangle of source slot k, on one side.
void teksty_trojkata(std::ostream& plik, int k, int strona)
{
    // k picks the measures and strona the anchors; they are separate because the triangle of entry
    // 0 can stand beside a figure that is not a triangle.
    tekst(plik, strona, MIARY) << "a=" << bok_a3[k] << ", b =" << bok_b3[k] << ", c =" << bok_c3[k] << "</Text>\n";
    tekst(plik, strona, PODZIAL) << "(" << bok_a13[k] << " + " << bok_a23[k] << "= " << bok_a3[k] << ") </Text>\n";
    tekst(plik, strona, WYSOKOSCI) << "ha =" << ha_3[k] << ", hb =";
    wypisz_ulamek(plik, c_hb3[k], l_hb3[k], m_hb3[k]);
    plik << ", hc =";
    wypisz_ulamek(plik, c_hc3[k], l_hc3[k], m_hc3[k]);
    plik << "</Text>\n";
    pole_i_obwod(plik, strona, pole_3[k], obw_3[k]);
}

// The triangle of figure slot 0, as the left figure.
void trojkat_lewy(std::ostream& plik)
{
    punkt(plik, "P20", wsp_x[2][0], wsp_y[0][0]);
    punkt(plik, "P10", wsp_x[1][0], wsp_y[0][0]);
    punkt(plik, "P00", wsp_x[0][0], wsp_y[0][0]);
    // The apex shares its x with P10, the foot of the height, so S03 below is the vertical height.
    punkt(plik, "P30", wsp_x[1][0], wsp_y[1][0]);
    odcinek(plik, "S01", "P20", "P10");
    odcinek(plik, "S02", "P10", "P00");
    odcinek(plik, "S03", "P10", "P30");
    odcinek(plik, "S04", "P00", "P30");
    odcinek(plik, "S05", "P30", "P20");
}

// Scale divisor: the larger of the width quotient and ha / 4. Below 1 (both
// quotients 0, or a negative base) it is taken as 1 so that every coordinate
// stays finite.
void skala(int iloraz_szerokosci, int ha)
{
    // Both quotients are whole numbers: a width of 14 gives 14 / 6 = 2, a height of 12 gives 12 /
    // 4 = 3, and the divisor becomes 3. Each call replaces the divisor of the figure before it.
    iloraz_11 = static_cast<double>(iloraz_szerokosci);
    const int iloraz_wysokosci = ha / 4;
    iloraz_22 = iloraz_wysokosci;
    if (iloraz_22 > iloraz_11)
        iloraz_11 = iloraz_22;
    if (iloraz_11 < 1.0)
        iloraz_11 = 1.0;
}

std::string powod(int blad)
{
    switch (blad) {
    case EACCES:
    case EPERM:
        return "brak uprawnien do zapisu w katalogu";
    case ENOSPC:
        return "brak miejsca na dysku";
    case EISDIR:
        return "istnieje katalog o tej nazwie";
    case EROFS:
        return "system plikow tylko do odczytu";
    case EFBIG:
        return "przekroczony dozwolony rozmiar pliku";
    default:
        return "blad zapisu (kod " + std::to_string(blad) + ")";
    }
}

// Written beside its final name and moved over it only when complete, so a
// failed save leaves an existing file intact and no partial file behind.
void zapisz_plik(void (*tresc)(std::ostream&))
{
    std::ostringstream bufor;
    // The whole text is built in memory first, so the disk is touched only once the content is
    // complete.
    tresc(bufor);
    const std::string dane = bufor.str();
    const std::string tymczasowy = nazwa_zbioru + ".tmp";
    // Successful calls don't reset errno, so an old value could otherwise be reported as the
    // reason for this failure.
    errno = 0;
    int blad = 0;
    {
        std::ofstream plik(tymczasowy, std::ios::binary | std::ios::trunc);
        if (plik)
            plik.write(dane.data(), static_cast<std::streamsize>(dane.size()));
        if (plik)
            plik.flush();
        // Closed explicitly so that an error on closing is still seen; the destructor would
        // swallow it.
        if (plik)
            plik.close();
        // A stream can fail without setting errno; EIO then stands in, so that a failure never
        // looks like success.
        if (!plik)
            blad = errno != 0 ? errno : EIO;
    }
    if (blad == 0) {
        std::error_code kod;
        // Runs after the block above has ended, when the stream is closed. The rename replaces an
        // existing file of that name, and its error goes through powod just like one from writing.
        std::filesystem::rename(tymczasowy, nazwa_zbioru, kod);
        blad = kod.value();
    }
    if (blad != 0) {
        // The result of the removal is ignored: the temporary file may never have been created,
        // and the reason worth reporting is already in blad.
        std::error_code pomin;
        std::filesystem::remove(tymczasowy, pomin);
        bledy_zapisu().push_back("Nie zapisano pliku " + nazwa_zbioru + ": " + powod(blad));
    }
}

} // namespace

std::vector<std::string>& bledy_zapisu()
{
    // One list shared by all callers. It grows with each failure until the save screen clears it
    // before the next save.
    static std::vector<std::string> bledy;
    return bledy;
}

void cyfra_cyfra_tekst(int d)
{
    // Any other value leaves cyfra_tekst as it was.
    if (d >= 0 && d <= 9)
        cyfra_tekst = static_cast<char>('0' + d);
}

// Appends the digits of n to nazwa_zbioru. n must be from 1 to 999: cyfra has room for three
// digits, and the logarithm of 0 is not finite.
void zamiana_liczby_na_tekst(int n)
{
    dlugosc = static_cast<int>(1.0 + std::log10(static_cast<double>(n)));
    // Digits come off the right end and are stored from the back: 312 puts 2 in cyfra[2], 1 in
    // cyfra[1] and 3 in cyfra[0], so the loop below reads them in order.
    for (int i = 0; i < dlugosc; ++i) {
        calosc = n / 10;
        cyfra[dlugosc - 1 - i] = n - 10 * calosc;
        n = calosc;
    }
    for (int j = 0; j < dlugosc; ++j) {
        cyfra_cyfra_tekst(cyfra[j]);
        nazwa_zbioru += cyfra_tekst;
    }
}

// Lays out triangle k, entry 0 left of the dividing line and entry 1 right of it. Both the
// measures of entry k must have been copied beforehand.
void wyliczenie_wsp(int k)
{
    skala(bok_a3[k] / 6, ha_3[k]);
    bok_a14[k] = bok_a13[k] / iloraz_11;
    bok_a24[k] = bok_a23[k] / iloraz_11;
    ha_4[k] = ha_3[k] / iloraz_11;
    // Half of what the figure leaves free of a width of 6. The gap to the dividing line is 1 plus
    // half of this value.
    wartosc = (6.0 - bok_a14[k] - bok_a24[k]) / 2.0;
    if (k == 0) {
        // Placed from the dividing line outwards. With a1 = 5, a2 = 9 and height 12 the divisor is
        // 3 and wartosc 0.667, so x runs -1.333, -4.333, -6 and the top line is at y = 1.
        wsp_x[2][0] = -1.0 - wartosc / 2.0;
        wsp_x[1][0] = wsp_x[2][0] - bok_a24[0];
        wsp_x[0][0] = wsp_x[1][0] - bok_a14[0];
    } else {
        // A mirror image of the left figure: the a2 part is next to the dividing line here too,
        // giving 1.333, 4.333 and 6 for the same triangle.
        wsp_x[0][k] = wartosc / 2.0 + 1.0;
        wsp_x[1][k] = wsp_x[0][k] + bok_a24[k];
        wsp_x[2][k] = wsp_x[1][k] + bok_a14[k];
    }
    wsp_y[0][k] = -3.0;
    wsp_y[1][k] = wsp_y[0][k] + ha_4[k];
}

void wyliczenie_wsp_trojkat_trapez()
{
    // The triangle is finished first, because the skala call below replaces its divisor; the two
    // figures may be drawn to different scales.
    wyliczenie_wsp(0);
    skala(d_podst[0] / 6, ha_3[0]);
    bok_a14[3] = bok_a13[0] / iloraz_11;
    bok_a24[3] = bok_a23[0] / iloraz_11;
    g_podst4[0] = g_podst[0] / iloraz_11;
    d_podst4[0] = bok_a14[3] + bok_a24[3] + g_podst4[0];
    wartosc = (6.0 - d_podst4[0]) / 2.0;
    // With a1 = 5, a2 = 9, height 12 and upper base 4 the lower base is 18, the divisor 3 and
    // wartosc 0, so the corners fall at x = 1, 2.667, 4 and 7.
    wsp_x[0][3] = wartosc / 2.0 + 1.0;
    wsp_x[1][3] = wsp_x[0][3] + bok_a14[3];
    wsp_x[2][3] = wsp_x[1][3] + g_podst4[0];
    wsp_x[3][3] = wsp_x[2][3] + bok_a24[3];
    ha_4[3] = ha_3[0] / iloraz_11;
    wsp_y[0][3] = -3.0;
    wsp_y[1][3] = wsp_y[0][3] + ha_4[3];
}

void wyliczenie_wsp_trapezy_prostok()
{
    d_podst[1] = g_podst[1] + bok_a13[0];
    skala(d_podst[1] / 6, ha_3[0]);
    d_podst4[1] = d_podst[1] / iloraz_11;
    g_podst4[1] = g_podst[1] / iloraz_11;
    bok_a14[4] = bok_a13[0] / iloraz_11;
    ha_4[4] = ha_3[0] / iloraz_11;
    wartosc = (6.0 - d_podst4[1]) / 2.0;
    // The upright leg stands at wsp_x[2], nearest the dividing line, and the slanted one on the
    // outside. With a1 = 5, height 12 and upper base 4, x is -1.75, -3.083 and -4.75.
    wsp_x[2][4] = -1.0 - wartosc / 2.0;
    wsp_x[1][4] = wsp_x[2][4] - g_podst4[1];
    wsp_x[0][4] = wsp_x[1][4] - bok_a14[4];
    wsp_y[0][4] = -3.0;
    wsp_y[1][4] = ha_4[4] - 3.0;

    d_podst[2] = g_podst[2] + bok_a23[0];
    // From here on the divisor belongs to the second trapezoid, so nothing of the first may be
    // scaled below this line.
    skala(d_podst[2] / 6, ha_3[0]);
    d_podst4[2] = d_podst[2] / iloraz_11;
    g_podst4[2] = g_podst[2] / iloraz_11;
    bok_a24[5] = bok_a23[0] / iloraz_11;
    ha_4[5] = ha_3[0] / iloraz_11;
    wartosc = (6.0 - d_podst4[2]) / 2.0;
    // The upright leg is again the one by the dividing line, at wsp_x[0]; the a2 part lies on the
    // outside.
    wsp_x[0][5] = wartosc / 2.0 + 1.0;
    wsp_x[1][5] = wsp_x[0][5] + g_podst4[2];
    wsp_x[2][5] = wsp_x[1][5] + bok_a24[5];
    wsp_y[0][5] = -3.0;
    wsp_y[1][5] = ha_4[5] - 3.0;
}

namespace {

// Height of a parallelogram onto its slanted side, through the measures'
// working variables pole, licznik_1 and mianownik_1.
void wysokosc_rownolegloboku(int podstawa, int bok_skosny, int wpis)
{
    // Area first, then divided by the slanted side: base 5 and height 12 give 60, and over a side
    // of 13 that is 4 8/13.
    pole = static_cast<double>(podstawa * ha_3[0]);
    wysokosc_ulamkiem(pole, bok_skosny, c_hb3[wpis], licznik_1, mianownik_1, 1);
    l_hb3[wpis] = licznik_1;
    m_hb3[wpis] = mianownik_1;
}

} // namespace

void wyliczenie_wsp_rownolegl()
{
    wysokosc_rownolegloboku(bok_a13[0], bok_b3[0], 2);
    // The figure spans twice a1, the base plus an equal overhang of the slanted side, so a1 / 3 is
    // the same quotient as 2 * a1 / 6.
    skala(bok_a13[0] / 3, ha_3[0]);
    ha_4[6] = ha_3[0] / iloraz_11;
    bok_a14[6] = bok_a13[0] / iloraz_11;
    wartosc = (6.0 - (bok_a14[6] + bok_a14[6])) / 2.0;
    // With a1 = 5 and height 12 the divisor is 3 and wartosc 1.333, so x is -1.667, -3.333 and -5.
    wsp_x[2][6] = -1.0 - wartosc / 2.0;
    wsp_x[1][6] = wsp_x[2][6] - bok_a14[6];
    wsp_x[0][6] = wsp_x[1][6] - bok_a14[6];
    wsp_y[0][6] = -3.0;
    wsp_y[1][6] = ha_4[6] - 3.0;

    wysokosc_rownolegloboku(bok_a23[0], bok_c3[0], 3);
    skala(bok_a23[0] / 3, ha_3[0]);
    ha_4[7] = ha_3[0] / iloraz_11;
    bok_a24[7] = bok_a23[0] / iloraz_11;
    wartosc = (6.0 - 2 * bok_a24[7]) / 2.0;
    wsp_x[0][7] = wartosc / 2.0 + 1.0;
    wsp_x[1][7] = wsp_x[0][7] + bok_a24[7];
    wsp_x[2][7] = wsp_x[1][7] + bok_a24[7];
    wsp_y[0][7] = -3.0;
    wsp_y[1][7] = ha_4[7] - 3.0;
}

void tresc_2_trojk(std::ostream& plik)
{
    plik << NAGLOWEK;
    // Entry 0 holds the triangle of slot 1 and entry 1 that of slot 2, matching the order in which
    // the save screen fills them.
    tekst(plik, 0, TYTUL) << "Trojkat_" << pamiec_1 << "</Text>\n";
    tekst(plik, 1, TYTUL) << "Trojkat_" << pamiec_2 << "</Text>\n";
    teksty_trojkata(plik, 0, 0);
    teksty_trojkata(plik, 1, 1);
    trojkat_lewy(plik);
    punkt(plik, "P01", wsp_x[0][1], wsp_y[0][1]);
    punkt(plik, "P11", wsp_x[1][1], wsp_y[0][1]);
    punkt(plik, "P21", wsp_x[2][1], wsp_y[0][1]);
    punkt(plik, "P31", wsp_x[1][1], wsp_y[1][1]);
    odcinek(plik, "S11", "P01", "P11");
    odcinek(plik, "S12", "P11", "P21");
    odcinek(plik, "S13", "P11", "P31");
    odcinek(plik, "S14", "P01", "P31");
    odcinek(plik, "S15", "P31", "P21");
    // Both angles are marked at the foot of the height, between it and the outer part of the base.
    kat(plik, "a1", "P30", "P10", "P00");
    kat(plik, "a2", "P31", "P11", "P21");
    linia_podzialu(plik, "P41", "P42");
    plik << ZAKONCZENIE;
}

void tresc_trojk_trap(std::ostream& plik)
{
    plik << NAGLOWEK;
    tekst(plik, 0, TYTUL) << "Trojkat_" << pamiec_3 << "</Text>\n";
    tekst(plik, 1, TYTUL) << "Trapez roznor.</Text>\n";
    teksty_trojkata(plik, 0, 0);
    tekst(plik, 1, MIARY) << "a=" << d_podst[0] << ", b =" << g_podst[0] << ", h =" << ha_3[0] << "</Text>\n";
    tekst(plik, 1, WYSOKOSCI) << "c =" << bok_b3[0] << ", d =" << bok_c3[0] << "</Text>\n";
    // The product is an int before it is halved, the reason podstawa_dozwolona limits it. Bases 18
    // and 4 with height 12 give 132; with legs 13 and 15 the perimeter is 50.
    pole_i_obwod(plik, 1, (d_podst[0] + g_podst[0]) * ha_3[0] / 2,
                 d_podst[0] + g_podst[0] + bok_b3[0] + bok_c3[0]);
    trojkat_lewy(plik);
    punkt(plik, "P01", wsp_x[0][3], wsp_y[0][3]);
    punkt(plik, "P11", wsp_x[1][3], wsp_y[0][3]);
    punkt(plik, "P21", wsp_x[2][3], wsp_y[0][3]);
    punkt(plik, "P31", wsp_x[3][3], wsp_y[0][3]);
    // The upper corners take the x of the inner base points P21 and P11, so the upper base lies
    // right above the middle part of the lower one.
    punkt(plik, "P41", wsp_x[2][3], wsp_y[1][3]);
    punkt(plik, "P51", wsp_x[1][3], wsp_y[1][3]);
    odcinek(plik, "S11", "P01", "P11");
    odcinek(plik, "S12", "P11", "P21");
    odcinek(plik, "S13", "P21", "P31");
    odcinek(plik, "S14", "P31", "P41");
    odcinek(plik, "S15", "P41", "P51");
    odcinek(plik, "S16", "P51", "P01");
    // Not an edge of the trapezoid but its height, which a1 below marks as an angle.
    odcinek(plik, "S17", "P11", "P51");
    kat(plik, "a1", "P51", "P11", "P01");
    kat(plik, "a2", "P30", "P10", "P00");
    linia_podzialu(plik, "P101", "P102");
    plik << ZAKONCZENIE;
}

void tresc_trap(std::ostream& plik)
{
    plik << NAGLOWEK;
    tekst(plik, 0, TYTUL) << "Trapez_1</Text>\n";
    tekst(plik, 1, TYTUL) << "Trapez_2</Text>\n";
    tekst(plik, 0, MIARY) << "a=" << d_podst[1] << ", b =" << g_podst[1] << ", h =" << ha_3[0]
                          << ", c =" << bok_b3[0] << "</Text>\n";
    // The upright leg equals the height, so ha_3 counts as a side: 9 + 4 + 13 + 12 = 38.
    pole_i_obwod(plik, 0, (d_podst[1] + g_podst[1]) * ha_3[0] / 2, d_podst[1] + g_podst[1] + bok_b3[0] + ha_3[0]);
    tekst(plik, 1, MIARY) << "a=" << d_podst[2] << ", b =" << g_podst[2] << ", h =" << ha_3[0]
                          << ", c =" << bok_c3[0] << "</Text>\n";
    pole_i_obwod(plik, 1, (d_podst[2] + g_podst[2]) * ha_3[0] / 2, d_podst[2] + g_podst[2] + bok_c3[0] + ha_3[0]);
    punkt(plik, "P20", wsp_x[2][4], wsp_y[0][4]);
    punkt(plik, "P10", wsp_x[1][4], wsp_y[0][4]);
    punkt(plik, "P00", wsp_x[0][4], wsp_y[0][4]);
    punkt(plik, "P30", wsp_x[1][4], wsp_y[1][4]);
    punkt(plik, "P40", wsp_x[2][4], wsp_y[1][4]);
    odcinek(plik, "S01", "P20", "P10");
    odcinek(plik, "S02", "P10", "P00");
    odcinek(plik, "S03", "P00", "P30");
    odcinek(plik, "S04", "P30", "P40");
    odcinek(plik, "S05", "P40", "P20");
    punkt(plik, "P01", wsp_x[0][5], wsp_y[0][5]);
    punkt(plik, "P11", wsp_x[1][5], wsp_y[0][5]);
    punkt(plik, "P21", wsp_x[2][5], wsp_y[0][5]);
    punkt(plik, "P31", wsp_x[1][5], wsp_y[1][5]);
    // Above P01, because the upright leg of this trapezoid is on its left; in the left figure P40
    // stands above P20 on the right.
    punkt(plik, "P41", wsp_x[0][5], wsp_y[1][5]);
    odcinek(plik, "S11", "P01", "P11");
    odcinek(plik, "S12", "P11", "P21");
    odcinek(plik, "S13", "P21", "P31");
    odcinek(plik, "S14", "P31", "P41");
    odcinek(plik, "S15", "P41", "P01");
    linia_podzialu(plik, "P101", "P102");
    kat(plik, "a1", "P40", "P20", "P00");
    kat(plik, "a2", "P41", "P01", "P21");
    plik << ZAKONCZENIE;
}

void tresc_rownol(std::ostream& plik)
{
    plik << NAGLOWEK;
    tekst(plik, 0, TYTUL) << "Rownol_1</Text>\n";
    tekst(plik, 1, TYTUL) << "Rownol_2</Text>\n";
    tekst(plik, 0, MIARY) << "a=" << bok_a13[0] << ", b =" << bok_b3[0] << ", ha =" << ha_3[0] << ", hb =";
    wypisz_ulamek(plik, c_hb3[2], l_hb3[2], m_hb3[2]);
    plik << "</Text>\n";
    // The area needs no halving: 5 * 12 = 60, and with a slanted side of 13 the perimeter is 36.
    pole_i_obwod(plik, 0, bok_a13[0] * ha_3[0], (bok_a13[0] + bok_b3[0]) * 2);
    tekst(plik, 1, MIARY) << "a=" << bok_a23[0] << ", b =" << bok_c3[0] << ", ha =" << ha_3[0] << ", hb =";
    wypisz_ulamek(plik, c_hb3[3], l_hb3[3], m_hb3[3]);
    plik << "</Text>\n";
    pole_i_obwod(plik, 1, bok_a23[0] * ha_3[0], (bok_a23[0] + bok_c3[0]) * 2);
    // The lower side runs from wsp_x[0] to wsp_x[1] and the upper one from wsp_x[1] to wsp_x[2],
    // so the figure leans right and S05 is its height.
    punkt(plik, "P20", wsp_x[1][6], wsp_y[0][6]);
    punkt(plik, "P10", wsp_x[0][6], wsp_y[0][6]);
    punkt(plik, "P00", wsp_x[1][6], wsp_y[1][6]);
    punkt(plik, "P30", wsp_x[2][6], wsp_y[1][6]);
    odcinek(plik, "S01", "P20", "P10");
    odcinek(plik, "S02", "P10", "P00");
    odcinek(plik, "S03", "P00", "P30");
    odcinek(plik, "S04", "P30", "P20");
    odcinek(plik, "S05", "P20", "P00");
    // Here the upper side is the one on the left, so this parallelogram leans the other way; S15
    // is its height.
    punkt(plik, "P01", wsp_x[0][7], wsp_y[1][7]);
    punkt(plik, "P11", wsp_x[1][7], wsp_y[1][7]);
    punkt(plik, "P21", wsp_x[1][7], wsp_y[0][7]);
    punkt(plik, "P31", wsp_x[2][7], wsp_y[0][7]);
    odcinek(plik, "S11", "P21", "P31");
    odcinek(plik, "S12", "P31", "P11");
    odcinek(plik, "S13", "P11", "P01");
    odcinek(plik, "S14", "P01", "P21");
    odcinek(plik, "S15", "P21", "P11");
    kat(plik, "a1", "P00", "P20", "P10");
    kat(plik, "a2", "P11", "P21", "P31");
    linia_podzialu(plik, "P101", "P102");
    plik << ZAKONCZENIE;
}

void zapisz_zbior_2_trojk()
{
    // Assigned, not appended, since the name of the previous file is still in the variable. Slots
    // 57 and 312 give trojkat_57_312.zir.
    nazwa_zbioru = "trojkat_";
    zamiana_liczby_na_tekst(pamiec_1);
    nazwa_zbioru += "_";
    zamiana_liczby_na_tekst(pamiec_2);
    nazwa_zbioru += ".zir";
    zapisz_plik(tresc_2_trojk);
}

void zapisz_zbiory_trojk_trap()
{
    nazwa_zbioru = "trojkat_";
    zamiana_liczby_na_tekst(pamiec_3);
    nazwa_zbioru += "_trapez.zir";
    zapisz_plik(tresc_trojk_trap);
}

void zapisz_zbiory_trap()
{
    // The three saves of slot 3 use different name patterns, so their files stand side by side:
    // triangle 57 gives trapezy_prostok_od_trojk_57.zir here.
    nazwa_zbioru = "trapezy_prostok_od_trojk_";
    zamiana_liczby_na_tekst(pamiec_3);
    nazwa_zbioru += ".zir";
    zapisz_plik(tresc_trap);
}

void zapisz_zbiory_rownol()
{
    nazwa_zbioru = "rownolegl_od_trojk_";
    zamiana_liczby_na_tekst(pamiec_3);
    nazwa_zbioru += ".zir";
    zapisz_plik(tresc_rownol);
}
