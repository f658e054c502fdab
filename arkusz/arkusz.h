// Worksheets: tasks chosen from a seed, their answers and short solutions,
// the pages as values, and the PDF made of them.
#pragma once

#include "bledy/blad.h"
#include "jezyki/jezyki.h"
#include "katalog/katalog.h"
#include "rysunek/rysunek.h"

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

enum class RodzajZadania {
    boki,
    obwod,
    pole,
    wysokosci,
    trapez,
    rownoleglobok,
    pitagoras,        // one side of the right triangle a1, ha, b (or a2, ha, c)
    wysokosc_z_pola,  // the height onto a side from the area and that side
    podstawa_z_pola,  // a side from the area and the height onto it
    // The exam's other closed kinds, only where asked by name:
    prawda_falsz,  // four statements about one triangle, each true (P) or false (F)
    dopasowanie,   // three triangles matched to their perimeters, areas or heights hb
};

// The kinds a sheet takes in turn when none is asked (and practice offers),
// each of one triangle, open or made closed.
constexpr int RODZAJOW_ZADAN = 9;
// With prawda-falsz and dopasowanie.
constexpr int WSZYSTKICH_RODZAJOW = 11;
// The triangles of a dopasowanie task, and the wrong values listed beside theirs.
constexpr int TROJKATOW_DOPASOWANIA = 3;
constexpr int ZLYCH_DOPASOWANIA = 2;
// --poziom: bands of the longest side, 1 up to 30 with whole answers, 2 from
// 31 to 100, 3 over 100; 0 (no band) only for triangles chosen by number.
constexpr int NAJWYZSZY_POZIOM = 3;
constexpr int DOMYSLNY_POZIOM = 2;
constexpr int NAJWIECEJ_ZADAN = 40;
constexpr int NAJWIECEJ_GRUP = 4;
constexpr std::int64_t NAJWIEKSZE_ZIARNO = 2147483647;

// The name the user types: "boki", "obwod" ...
const char* nazwa_rodzaju(RodzajZadania rodzaj);
// How the web page's form offers it: "obwód" ...
const char* etykieta_rodzaju(RodzajZadania rodzaj, Jezyk jezyk = Jezyk::pl);
// A comma list of task kinds; a Blad names the fault.
std::vector<RodzajZadania> czytaj_rodzaje(const std::string& lista);
constexpr std::size_t NAJWIECEJ_UCZNIOW = 40;
constexpr std::size_t NAJDLUZSZE_NAZWISKO = 60;  // characters
// The class list's text (UTF-8, one name a line; blank lines and the spaces
// around a name skipped, a CR before a line end too); a Blad names the fault
// and what is left.
std::vector<std::string> czytaj_uczniow(const std::string& tekst, Jezyk strony = Jezyk::pl);
// --poziom's value; a Blad names the fault.
int czytaj_poziom(const std::string& tekst);
// The band of the longest side a level takes: from first to second, both included.
std::pair<int, int> boki_poziomu(int poziom);

// How the pages look, beyond the tasks: points, room to work, units.
constexpr int NAJWIECEJ_PUNKTOW = 20;
constexpr int NAJWIECEJ_MIEJSCA_MM = 150;
constexpr double MIEJSCE_DOMYSLNE = 30;
constexpr double MIEJSCE_NAJMNIEJSZE = 20;
struct UkladStron {
    int punkty = 1;             // for each task
    double miejsce_mm = -1;     // room to work under or beside each task, at least; -1: MIEJSCE_DOMYSLNE, down to
                                // MIEJSCE_NAJMNIEJSZE where that keeps a group on one page
    std::string jednostka;      // "cm", "mm", "dm", "m" or "" for none
    bool osobny_klucz = false;  // the key as pages of its own, for a file of its own
    bool podglad = false;       // only the first page, as a PNG at 72 dpi (the web form's picture)
};

// The readers of the pages' values; a Blad names the fault.
int czytaj_punkty(const std::string& tekst);
double czytaj_miejsce(const std::string& tekst);
std::string czytaj_jednostke(const std::string& tekst);
// The key's file: a .pdf, not the sheet's own file (else a Blad).
void sprawdz_plik_klucza(const std::string& klucz, const std::string& arkusz);

// What the command line hands over.
struct UstawieniaArkusza {
    std::vector<int> numery;             // the triangles the filters let through, in catalogue order
    int liczba = 6;                      // tasks a group
    std::vector<RodzajZadania> rodzaje;  // empty: every kind, in turn
    int grupy = 1;
    std::int64_t ziarno = 1;
    std::string tytul = "Trójkąty";
    double skala_mm = 0;  // 0: each figure as large as its place allows
    UkladStron uklad;
    int poziom = DOMYSLNY_POZIOM;
    bool zamkniete = false;  // every task a choice of four answers, A-D
    // The command line that makes this very sheet again, for the key's first page ("": none).
    std::string polecenie;
    // --numery: task i of group g made from wybrane[i * grupy + g], as many as
    // liczba * grupy; empty for the seed's choice from `numery`.
    std::vector<int> wybrane;
    // --uczniowie: one copy of the sheet for each pupil, in order, groups in
    // turn (A, B, A, B ...), the name in its field; empty: one copy a group.
    std::vector<std::string> uczniowie;
    // The language of every text on the sheet, its key and quiz (--jezyk, ?jezyk=).
    Jezyk jezyk = Jezyk::pl;
};

// The seed's own generator (splitmix64), the same on every platform and library.
class Losowanie {
public:
    explicit Losowanie(std::uint64_t ziarno) : stan_(ziarno) { }
    std::uint64_t nastepna();
    // 0 <= result < n, every value equally likely (n > 0).
    int ponizej(int n);

private:
    std::uint64_t stan_;
};

struct Odpowiedz {
    std::string nazwa;  // b, c, L, P, hb, hc
    std::string wartosc;
};

// One answer of a closed task: its value as written, and for a wrong one the
// mistake that gives it.
struct Wybor {
    std::string wartosc;
    std::string blad;  // "" for the right answer
};

// A statement of a prawda-falsz task: true or not, and for a false one the
// mistake that gives its value; the key's line that decides it.
struct Stwierdzenie {
    std::string tekst;
    bool prawda = true;
    std::string blad;  // "" for a true one
    std::string uzasadnienie;
    std::string nazwa;        // the value's: L, P, hb ("" for the kind by angles)
    std::string wartosc;      // the value it states
    std::size_t miejsce = 0;  // where wartosc stands in tekst (the language's order)
};

// The statement as the sheet and the quiz write it: its value with the unit (when there is one).
std::string tekst_stwierdzenia(const Stwierdzenie& stwierdzenie, const std::string& jednostka);

// One triangle of a dopasowanie task.
struct TrojkatZadania {
    int numer = 0;
    Miary m;
};

// The extra numbers the seed chose for a task.
struct Wariant {
    int gorna = 0;   // trapez: the upper base g, 1..a
    int nad = 1;     // rownoleglobok, pitagoras: the right triangle over a1 (1) or a2 (2)
    int pytany = 2;  // pitagoras: the leg a1 or a2 (0), ha (1) or the hypotenuse b or c (2)
    char bok = 'b';  // wysokosc_z_pola, podstawa_z_pola: the side a, b or c; dopasowanie: what is
                     // matched, the perimeter 'L', the area 'P' or the height 'h' (hb)
};

// What the seed asks first of a task of this kind, drawn in the sheet's order
// (a sheet and a practice task draw it alike).
Wariant wylosuj_wariant(RodzajZadania rodzaj, Losowanie& los);

// One task: its triangle, the extra numbers the seed chose, its question,
// answers and solution steps.
struct Zadanie {
    RodzajZadania rodzaj = RodzajZadania::boki;
    int numer = 0;  // catalogue number
    Miary m;
    int gorna = 0;  // trapez: the upper base g, a / 3 .. a (a quarter to a half of the lower base g + a)
    int nad = 1;    // rownoleglobok, pitagoras: made of the right triangle over a1 (1) or a2 (2)
    int pytany = 2;
    char bok = 'b';
    std::string pytanie;
    std::vector<Odpowiedz> odpowiedzi;
    std::vector<std::string> rozwiazanie;  // its steps, one line each
    // A closed task: four answers A-D, the right one at `dobra`; empty for an open one.
    std::vector<Wybor> wybory;
    int dobra = -1;
    std::vector<Stwierdzenie> stwierdzenia;  // prawda_falsz
    // dopasowanie: its triangles I, II, III (the first is numer and m), the
    // values listed A, B ... (a wrong one with its mistake), and for each
    // triangle the index of its value there.
    std::vector<TrojkatZadania> trojkaty;
    std::vector<Wybor> wartosci;
    std::vector<int> pary;
    Jezyk jezyk = Jezyk::pl;  // of its texts, and of those zamknij adds
};

struct Grupa {
    char litera = 'A';
    std::vector<Zadanie> zadania;
};

struct Arkusz {
    std::string tytul;
    std::int64_t ziarno = 1;
    double skala_mm = 0;
    bool zamkniete = false;
    std::string polecenie;               // UstawieniaArkusza::polecenie
    std::vector<std::string> uczniowie;  // UstawieniaArkusza::uczniowie: pupil k has group k % grupy
    Jezyk jezyk = Jezyk::pl;
    std::vector<Grupa> grupy;
    // "" or the one line that says which rule of parallel groups the pool
    // was too small for; the command writes it on standard error.
    std::string uwaga;
};

// The distinct triangles among `numery` (the same three sides count once,
// the first number kept), in catalogue order.
std::vector<int> rozne_trojkaty(const Katalog& katalog, const std::vector<int>& numery);

// Whether the level and the filters leave the sheet enough distinct
// triangles; else a Blad that says how many are left and how many it needs,
// in the command line's letters and (po_polsku) in the page's.
void sprawdz_liczbe_trojkatow(const Katalog& katalog, const UstawieniaArkusza& ustawienia);

// The worksheet the settings and the seed give: the smallest triangles (by
// perimeter) of the level's band that give every task of the sheet its own
// triangle and no task twice (dane_zadania), at each task the groups'
// triangles of one kind, of a size within 1.1 (else 1.5) times and with
// answers of one form, as far as the pool allows, their totals within 10 %
// and the larger triangle of a task going round the groups. Level 1 gives
// whole answers or no sheet. Too few distinct triangles are
// sprawdz_liczbe_trojkatow's Blad; too few for a kind of task, or a chosen
// triangle that cannot serve its task, a Blad that says which.
Arkusz uloz_arkusz(const Katalog& katalog, const UstawieniaArkusza& ustawienia);

// The task of one kind for one triangle, with its answers and solution.
Zadanie zadanie(RodzajZadania rodzaj, int numer, const Miary& m, const Wariant& wariant, Jezyk jezyk = Jezyk::pl);
Zadanie zadanie(RodzajZadania rodzaj, int numer, const Miary& m, int gorna, int nad);
// "Pole trójkąta ABC jest równe 84, a bok b = 13.": what a task from the area gives.
std::string dane_z_pola(const Zadanie& zadanie);
// The right triangle of side a1 (nad 1) or a2 (2) as the figure names it: "ADC", "ADB".
std::string trojkat_prostokatny(int nad);
// Whether every answer of the task is a whole number.
bool calkowite_odpowiedzi(RodzajZadania rodzaj, const Miary& m, char bok);
// What a pupil is given and asked, whatever triangle gave it ("rownoleglobok 24 45 51"):
// two tasks with the same are the same task. A trapezoid's upper base is left out.
std::string dane_zadania(const Zadanie& zadanie);

// --- Closed tasks (zamkniete.cpp) -----------------------------------------

// The prawda-falsz task of a triangle: statements on its kind by angles, its
// perimeter, its area and its height hb, `prawdziwe` (bit i: statement i true)
// saying which are true; a false one takes a typical mistake's value, the
// seed choosing which.
Zadanie prawda_falsz(int numer, const Miary& m, unsigned prawdziwe, Losowanie& los, Jezyk jezyk = Jezyk::pl);
// The seed's choice of true statements: any of the four, never all true or all false.
unsigned wylosuj_prawdziwe(Losowanie& los);
// The dopasowanie task of triangles with different values of what is matched
// (Wariant::bok): their values and ZLYCH_DOPASOWANIA wrong ones from typical
// mistakes on them, in the seed's order.
Zadanie dopasowanie(const std::vector<TrojkatZadania>& trojkaty, char miara, Losowanie& los, Jezyk jezyk = Jezyk::pl);
// The value dopasowanie matches to a triangle, as the key writes it.
std::string wartosc_dopasowania(const Miary& m, char miara);
// "P", "F" (the language's letters for true and false, "T", "F" in English).
std::string litera_prawdy(Jezyk jezyk, bool prawda);
// "I", "II", "III", "IV": the triangles of a dopasowanie task.
std::string rzymska(int i);
// Whether the task's page shows a figure (dopasowanie lists its triangles' sides instead).
bool ma_figure(const Zadanie& zadanie);

// The open task made closed: one value asked, the right one and three wrong
// ones, each from a typical mistake on this triangle, in the seed's order.
void zamknij(Zadanie& zadanie, Losowanie& los);
// The value an open task's typical mistakes are about (the one its closed
// form asks), its right value, and every distinct wrong value they give with
// the key's words for it, the likeliest first (for a quiz's feedback).
struct TypowePomylki {
    std::string nazwa;  // b, L, P, hb ...
    std::string dobra;
    std::vector<Wybor> bledne;
};
TypowePomylki typowe_pomylki(const Zadanie& zadanie);
// The letter of answer i: 'A' + i.
char litera_wyboru(int i);
// "A. 84     B. 168 ...": the line of choices under a closed task's question;
// a prawda-falsz task's statements, each with "P / F"; a dopasowanie task's
// triangles and its line of values; empty for an open task.
// A dopasowanie's lengths and values and a statement's value carry `jednostka`.
std::vector<std::string> wiersze_wyborow(const Zadanie& zadanie, const std::string& jednostka = "");

// "b = 13, c = 15": the answers of a task as the key writes them.
std::string odpowiedzi_tekst(const Zadanie& zadanie);
// "Pole trójkąta": how the key names the task.
std::string opis_w_kluczu(const Zadanie& zadanie);

// --- Practice, one task at a time (cwiczenie.cpp) -------------------------

// An exact number: licznik / mianownik in lowest terms, mianownik > 0.
struct Dokladna {
    std::int64_t licznik = 0;
    std::int64_t mianownik = 1;
};
bool operator==(const Dokladna& x, const Dokladna& y);

// An answer as typed: "9 3/5", "48/5", "9.6" and "9,6" (blanks around
// allowed) are one number. A part of more than 9 digits is za_dluga.
enum class WpisanaDokladna { dobra, pusta, nie_liczba, za_dluga };
WpisanaDokladna czytaj_dokladna(const std::string& tekst, Dokladna& wynik);

// A typical mistake: the value it gives on this triangle, in the key's words.
struct PomylkaWartosci {
    Dokladna wartosc;
    std::string opis;
};

// One value an open task asks: its name and the key's text of it, exact; the
// formula its solution starts from; the closed task's mistakes that give
// another value (doubling and halving the answer left out).
struct WartoscPytana {
    std::string nazwa;
    std::string tekst;
    Dokladna wartosc;
    std::string wzor;
    std::vector<PomylkaWartosci> pomylki;
};
std::vector<WartoscPytana> wartosci_pytane(const Zadanie& otwarte);

// The open task of that kind and level the seed gives, as a sheet draws it:
// the variant, then a distinct triangle within the level (on level 1 one of
// whole answers); on triangle `numer` when it is not 0 (any level).
Zadanie zadanie_cwiczenia(const Katalog& katalog, RodzajZadania rodzaj, int poziom, std::int64_t ziarno, int numer = 0,
                          Jezyk jezyk = Jezyk::pl);

// --- Pages, in millimetres from the page's top left corner ----------------

constexpr double STRONA_SZEROKOSC = A4_KROTSZY_BOK;  // portrait
constexpr double STRONA_WYSOKOSC = A4_DLUZSZY_BOK;
constexpr double MARGINES = 15;

// The figure of a task as the drawing takes it: its lengths given or asked.
Ksztalt ksztalt(const Zadanie& zadanie);

// "13 cm", "84 cm²": a value with its unit, for the answer named `nazwa`
// (P and 2P are areas); the value alone when there is no unit.
std::string z_jednostka(const std::string& nazwa, const std::string& wartosc, const std::string& jednostka);

struct Ramka {
    double x = 0;
    double y = 0;
    double szerokosc = 0;
    double wysokosc = 0;
};

// A line of text: the top left corner of its box, its size in points. A text
// wider than najwieksza_szerokosc (when not 0) is drawn smaller to fit it; a
// paragraph (zawijanie not 0) is wrapped at that width instead.
struct WierszStrony {
    std::string tekst;
    double x = 0;
    double y = 0;
    double rozmiar_pt = 11;
    bool gruby = false;
    double najwieksza_szerokosc = 0;
    bool indeksy = false;    // a1, a2, ha, hb, hc drawn with real subscripts (rysunek's z_indeksami)
    std::string pogrubione;  // a bold start before tekst ("Zadanie 3.")
    double zawijanie = 0;
};

// A fraction a line naming measures (WierszStrony::indeksy) stacks, as a
// textbook writes it: "9 3/13" (the whole 9, a space or a no-break one),
// "3/13", "168/13"; "336 / 26" with its spaces is a division, and a number
// after a letter, a point or a comma ("a1", "2,5") starts none.
struct UlamekTekstu {
    std::size_t od = 0;  // bytes of the text it takes
    std::size_t dlugosc = 0;
    std::string calosc;  // "" for none
    std::string licznik;
    std::string mianownik;
};
std::vector<UlamekTekstu> ulamki_tekstu(const std::string& tekst);
// "9 3/13": what a reader copies out of the PDF for it.
std::string tekst_ulamka(const UlamekTekstu& ulamek);
// A line with a stacked fraction is this part of its size taller in the
// key's rows (its text lowered by OBNIZENIE_ULAMKA of the size), so that two
// such lines never touch; a paragraph's lines grow by themselves.
constexpr double DODATEK_ULAMKA = 0.3;
constexpr double OBNIZENIE_ULAMKA = 0.11;

// One task's figure: the drawing, the frame it fills, its millimetres a unit.
struct MiejsceFigury {
    Ksztalt ksztalt;
    Rysunek rysunek;
    Ramka ramka;
    double skala = 1;
};

struct StronaArkusza {
    std::vector<WierszStrony> wiersze;
    std::vector<MiejsceFigury> figury;
    std::vector<Ramka> miejsca_na_obliczenia;  // framed room to work
    std::vector<Ramka> linie_do_wpisania;      // name, class, date, points: a line from x to x + szerokosc at y
    std::vector<Ramka> ramki;                  // black frames (the group's letter)
    std::vector<Ramka> linie_tabeli;           // the key's table: thin lines from x to x + szerokosc at y
    bool klucz = false;                        // a page of the answer key
};

// What the layout asks of the drawing: the largest scale at which a figure
// with its labels fits a box (0: at none; and may be 0 for any answer not
// above `ponad`), with the figure drawn at it when asked, and the drawing at a scale; and of
// the texts: how tall a paragraph is, wrapped at its width (mm). With
// no measure of texts, the layout guesses from the characters.
struct MiaraFigur {
    std::function<double(const Ksztalt&, double szerokosc, double wysokosc, double ponad, Rysunek* przy_niej)>
        najwieksza_skala;
    std::function<Rysunek(const Ksztalt&, double skala)> rysunek;
    std::function<double(const WierszStrony& akapit)> wysokosc_akapitu;
    // The least scale from `od` to `najwiecej` at which every label of the
    // figure stands beside what it names (0: none); with none given, `od`.
    std::function<double(const Ksztalt&, double od, double najwiecej)> najmniejsza_czytelna;
};

// Each figure as large as its place allows, but never drawn shorter than
// this on its longest side: its place grows instead.
constexpr double NAJMNIEJSZA_FIGURA_MM = 40;

// The pages: every group from a new page with its header, its tasks in two
// columns where the figures allow, filling each page before the next; then
// the key from a new page: each group's table of answers, then its
// solutions. A figure that does not fit a page (at the asked scale) is a
// Blad that names it.
std::vector<StronaArkusza> uloz_strony(const Arkusz& arkusz, const UkladStron& uklad, const MiaraFigur& miara);

// --- The PDF (cairo and pango) -------------------------------------------

// What the PDF hands pango for a line of a page: pango markup (`znaczniki`
// true) where it has a bold start or subscripts, else its plain text.
std::string tekst_wiersza(const WierszStrony& w, bool& znaczniki);
// The PDF of the pages: the same bytes for the same pages (fixed dates, no ids).
std::string tresc_pdf(const std::string& tytul, const std::vector<StronaArkusza>& strony);
// The drawing's own measures, for uloz_strony.
MiaraFigur miara_rysunku();
// Whether fontconfig gives pango the font the pages embed (DejaVu Sans); else
// a Blad (status 1) that says which font it would fall back to: a worksheet
// in another font would be measured and look other than it is meant to.
void sprawdz_czcionke_arkusza();
// The whole worksheet: the PDF in `pdf`, or the Blad that says why not (cairo's
// own reason among them). With uklad.osobny_klucz the key's pages go to
// `klucz` instead of the end of `pdf`. `uwaga` gets Arkusz::uwaga. With
// uklad.podglad, `pdf` holds the first page drawn as a PNG instead.
void arkusz_pdf(const Katalog& katalog, const UstawieniaArkusza& ustawienia, std::string& pdf, std::string& klucz,
                std::string* uwaga = nullptr);
// The sheet with its key at the end.
std::string arkusz_pdf(const Katalog& katalog, const UstawieniaArkusza& ustawienia);
