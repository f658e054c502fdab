// The tasks of a worksheet: kinds, the seed's choice of triangles, the answers
// and the short solutions, all from the catalogue's own measures.
#include "arkusz/arkusz.h"

#include "jezyki/jezyki.h"

#include "znaczniki/znaczniki.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <limits>
#include <set>
#include <tuple>

namespace {

// Turns a triangle's measures into a finished task and later renders that task for its readers.
// One table, indexed by kind, supplies the names and fixed texts. The main builder stores
// language, triangle and variant in the task first, then fills question, answers and solution
// lines as ready text, leaving two families of kinds to helpers that read those stored fields. The
// answer text, the key's title, the figure and the data string are all derived from the finished
// task, so they must run after it is built and, for a closed task, after it is closed. The rest
// parses typed lists and levels and draws repeatable numbers.
struct OpisRodzaju {
    RodzajZadania rodzaj;
    const char* nazwa;     // as typed in --zadania
    const char* pytanie;   // the task's question
    const char* w_kluczu;  // how the key names the task
    const char* etykieta;  // its checkbox on the web page's form
};

// Entries must stand in the order of the enum's values, since opis uses the value as an index; a
// swapped pair would give both kinds each other's texts. N_ only marks a text for translation, and
// tr_w translates it at the point of use. The nazwa column is left unmarked, so what is typed
// stays the same in every language. An empty pytanie means that the question is composed
// elsewhere.
const std::array<OpisRodzaju, WSZYSTKICH_RODZAJOW> RODZAJE = {{
    {RodzajZadania::boki, "boki", N_("Oblicz długości boków b i c trójkąta ABC."), N_("Boki trójkąta"),
     N_("boki b i c (twierdzenie Pitagorasa)")},
    {RodzajZadania::obwod, "obwod", N_("Oblicz obwód L trójkąta ABC."), N_("Obwód trójkąta"), N_("obwód")},
    {RodzajZadania::pole, "pole", N_("Oblicz pole P trójkąta ABC."), N_("Pole trójkąta"), N_("pole")},
    {RodzajZadania::wysokosci, "wysokosci", N_("Oblicz wysokości hb i hc trójkąta ABC."), N_("Wysokości trójkąta"),
     N_("wysokości hb i hc")},
    {RodzajZadania::trapez, "trapez", N_("Oblicz pole P i obwód L trapezu ABCD."), N_("Trapez"),
     N_("trapez: pole i obwód")},
    {RodzajZadania::rownoleglobok, "rownoleglobok", N_("Oblicz pole P i obwód L równoległoboku ABCD."),
     N_("Równoległobok"), N_("równoległobok: pole i obwód")},
    // The last three put the triangle's own numbers in the question.
    {RodzajZadania::pitagoras, "pitagoras", "", N_("Twierdzenie Pitagorasa"),
     N_("Pitagoras: bok trójkąta prostokątnego")},
    {RodzajZadania::wysokosc_z_pola, "wysokosc-z-pola", "", N_("Wysokość z pola"), N_("wysokość z pola i boku")},
    {RodzajZadania::podstawa_z_pola, "podstawa-z-pola", "", N_("Podstawa z pola"), N_("podstawa z pola i wysokości")},
    // The exam's closed kinds, made in zamkniete.cpp.
    {RodzajZadania::prawda_falsz, "prawda-falsz", "", N_("Prawda czy fałsz"), N_("prawda czy fałsz (P / F)")},
    {RodzajZadania::dopasowanie, "dopasowanie", "", N_("Dopasowanie"), N_("dopasowanie trójkątów do wartości")},
}};

const OpisRodzaju& opis(RodzajZadania rodzaj)
{
    // Needs the enum to count from 0 without gaps up to the table's size, as the value is not
    // compared with it.
    return RODZAJE[static_cast<std::size_t>(rodzaj)];
}

// Takes 64 bits so that products such as a · ha arrive whole; plain int lengths widen on the way
// in.
std::string t(std::int64_t n)
{
    return std::to_string(n);
}

std::string kwadrat(std::int64_t n)
{
    return t(n) + "²";
}

// "b = √(a1² + ha²) = √(5² + 12²) = √169 = 13"
std::string pitagoras(const char* bok, const char* przyprostokatna, int x, int ha, int wynik)
{
    // Only the sum under the root is computed, in 64 bits because an int square overflows from
    // 46341 up. The root is not checked: the caller must pass the side that belongs to x and ha.
    return std::string(bok) + " = √(" + przyprostokatna + "² + ha²) = √(" + kwadrat(x) + " + " + kwadrat(ha) + ") = √"
        + t(std::int64_t{x} * x + std::int64_t{ha} * ha) + " = " + t(wynik);
}

Odpowiedz odpowiedz(const char* nazwa, std::int64_t wartosc)
{
    return {nazwa, t(wartosc)};
}

// "a1 = √(b² − ha²) = √(13² − 12²) = √25 = 5"
std::string przyprostokatna(const std::string& bok, const std::string& przeciw, const std::string& druga,
                            std::int64_t c, std::int64_t x, std::int64_t wynik)
{
    // c must be the hypotenuse and x the known leg; the other way round the number under the root
    // would be negative. For 13 and 12 it is 169 − 144 = 25, and wynik must be 5.
    return bok + " = √(" + przeciw + "² − " + druga + "²) = √(" + kwadrat(c) + " − " + kwadrat(x) + ") = √"
        + t(c * c - x * x) + " = " + t(wynik);
}

int dlugosc_boku(const Miary& m, char bok)
{
    // Any letter other than a or b means side c, here and in wysokosc_na, so the two agree on
    // which height belongs to which side.
    return bok == 'a' ? m.bok_a : bok == 'b' ? m.bok_b : m.bok_c;
}

// The height onto a side as the catalogue gives it, a fraction in lowest terms.
Ulamek wysokosc_na(const Miary& m, char bok)
{
    // ha is a whole number, so it gets numerator 0 over 1. A zero numerator is how the code below
    // recognises a whole height.
    return bok == 'a' ? Ulamek{m.wys_ha, 0, 1} : bok == 'b' ? m.hb : m.hc;
}

// "12 12/13" as an improper fraction "168/13" (a whole number as itself).
std::string niewlasciwy(const Ulamek& u)
{
    if (u.licznik == 0)
        return t(u.calosc);
    // For 12 12/13: 12 · 13 + 12 = 168, so "168/13". The product is taken in 64 bits.
    return t(std::int64_t{u.calosc} * u.mianownik + u.licznik) + "/" + t(u.mianownik);
}

// Writes the task on one of the two right triangles that ha cuts from ABC. It reads nad, pytany, m
// and jezyk from z, so the caller sets them first.
void pitagorasa(Zadanie& z)
{
    const Miary& m = z.m;
    const std::string x = z.nad == 1 ? "a1" : "a2", przeciw = z.nad == 1 ? "b" : "c";
    const std::int64_t dol = z.nad == 1 ? m.bok_a1 : m.bok_a2, bok = z.nad == 1 ? m.bok_b : m.bok_c, ha = m.wys_ha;
    // This order gives pytany its meaning: 0 is the leg on the base, 1 is ha, 2 is the hypotenuse.
    // The figure in ksztalt and the closed question use the same order, so a change here must be
    // made there too.
    const std::string nazwy[] = {x, "ha", przeciw};
    const std::string& pytany = nazwy[z.pytany];
    z.pytanie =
        wstaw(tr_w(z.jezyk, "Oblicz długość boku %s trójkąta prostokątnego %s."), {pytany, trojkat_prostokatny(z.nad)});
    if (z.pytany == 2) {
        z.odpowiedzi = {{przeciw, t(bok)}};
        z.rozwiazanie = {pitagoras(przeciw.c_str(), x.c_str(), static_cast<int>(dol), m.wys_ha, static_cast<int>(bok))};
    } else if (z.pytany == 0) {
        z.odpowiedzi = {{x, t(dol)}};
        z.rozwiazanie = {przyprostokatna(x, przeciw, "ha", bok, ha, dol)};
    } else {
        // Reached for pytany 1: ha is the unknown leg, so the leg on the base takes its place
        // under the root.
        z.odpowiedzi = {{"ha", t(ha)}};
        z.rozwiazanie = {przyprostokatna("ha", przeciw, x, bok, dol, ha)};
    }
}

void z_pola(Zadanie& z)
{
    const Miary& m = z.m;
    const std::string bok(1, z.bok), h = "h" + bok;
    // 2P comes from the whole product a · ha rather than from doubling the area's text, so the
    // solution's division starts from an exact number.
    const std::string pole = pole_dokladnie(m), dwa_p = t(std::int64_t{m.bok_a} * m.wys_ha);
    const Ulamek wysokosc = wysokosc_na(m, z.bok);
    const int dlugosc = dlugosc_boku(m, z.bok);
    if (z.rodzaj == RodzajZadania::wysokosc_z_pola) {
        z.pytanie = dane_z_pola(z) + " " + wstaw(tr_w(z.jezyk, "Oblicz wysokość %s."), {h});
        z.odpowiedzi = {{h, ulamek_tekst(wysokosc)}};
        // With a = 14, ha = 12, b = 13 and side b this reads "hb = 2P / b = 2 · 84 / 13 = 168 / 13
        // = 12 12/13".
        z.rozwiazanie = {h + " = 2P / " + bok + " = 2 · " + pole + " / " + t(dlugosc) + " = " + dwa_p + " / "
                         + t(dlugosc) + " = " + ulamek_tekst(wysokosc)};
    } else {
        z.pytanie = dane_z_pola(z) + " " + wstaw(tr_w(z.jezyk, "Oblicz długość boku %s."), {bok});
        z.odpowiedzi = {odpowiedz(bok.c_str(), dlugosc)};
        // A mixed number cannot stand as a divisor on one line, so a fractional height becomes an
        // improper fraction in brackets: 168 / (168/13) = 13. A whole height is written bare.
        const std::string dzielnik = wysokosc.licznik == 0 ? t(wysokosc.calosc) : "(" + niewlasciwy(wysokosc) + ")";
        z.rozwiazanie = {bok + " = 2P / " + h + " = 2 · " + pole + " / " + dzielnik + " = " + dwa_p + " / " + dzielnik
                         + " = " + t(dlugosc)};
    }
}

}  // namespace

// The givens as a sentence of their own, shared by the open question in z_pola and the closed one
// in pytanie_z_pola, so both forms state the same numbers. Kinds other than wysokosc_z_pola get
// the sentence with the height.
std::string dane_z_pola(const Zadanie& z)
{
    const std::string bok(1, z.bok), pole = pole_dokladnie(z.m);
    if (z.rodzaj == RodzajZadania::wysokosc_z_pola)
        return wstaw(tr_w(z.jezyk, "Pole trójkąta ABC jest równe %s, a bok %s = %s."),
                     {pole, bok, t(dlugosc_boku(z.m, z.bok))});
    return wstaw(tr_w(z.jezyk, "Pole trójkąta ABC jest równe %s, a wysokość %s = %s."),
                 {pole, "h" + bok, ulamek_tekst(wysokosc_na(z.m, z.bok))});
}

std::string trojkat_prostokatny(int nad)
{
    // C, D, B on the base, A above D: a1 = CD, a2 = DB.
    return nad == 1 ? "ADC" : "ADB";
}

const char* nazwa_rodzaju(RodzajZadania rodzaj)
{
    // The untranslated name, the same one czytaj_rodzaje accepts, so it can be read back.
    return opis(rodzaj).nazwa;
}

const char* etykieta_rodzaju(RodzajZadania rodzaj, Jezyk jezyk)
{
    return tr_w(jezyk, opis(rodzaj).etykieta);
}

// Keeps the order typed and any repeats: "pole,boki,pole" gives three entries. Names must match
// exactly, with no trimming of spaces.
std::vector<RodzajZadania> czytaj_rodzaje(const std::string& lista)
{
    std::vector<RodzajZadania> wynik;
    std::size_t p = 0;
    // With <= an empty name at the end is still read: for "pole," p becomes 5, equal to the size,
    // and the empty name is reported as unknown. The same happens to an empty list. Without a
    // final comma p ends one past the size and the loop stops.
    while (p <= lista.size()) {
        const std::size_t przecinek = std::min(lista.find(',', p), lista.size());
        const std::string nazwa = lista.substr(p, przecinek - p);
        const auto* znany =
            std::find_if(RODZAJE.begin(), RODZAJE.end(), [&](const OpisRodzaju& o) { return nazwa == o.nazwa; });
        // The lines after this block use znany, so zle_argumenty must not return. The message
        // lists all the known names, gathered from the table.
        if (znany == RODZAJE.end()) {
            std::string znane;
            std::vector<std::string> nazwy;
            for (const OpisRodzaju& o : RODZAJE) {
                znane += std::string(znane.empty() ? "" : ", ") + o.nazwa;
                nazwy.push_back(o.nazwa);
            }
            zle_argumenty(wstaw(tr("Nieznany rodzaj zadania \"%s\" (%s)"), {nazwa, znane})
                          + czy_chodzilo_o(nazwa, nazwy));
        }
        wynik.push_back(znany->rodzaj);
        p = przecinek + 1;
    }
    return wynik;
}

std::uint64_t Losowanie::nastepna()
{
    // The state moves by a fixed odd step, wrapping round, and the lines below only mix a copy of
    // it. The sequence thus depends on the seed alone; changing any constant or shift would change
    // the sheets that existing seeds give.
    stan_ += 0x9E3779B97F4A7C15u;
    std::uint64_t z = stan_;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9u;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBu;
    return z ^ (z >> 31);
}

// A number from 0 to n − 1; n must be positive, as it is used as a divisor. One call may use up
// several draws, so adding or removing a call shifts everything drawn later from the same
// generator.
int Losowanie::ponizej(int n)
{
    // Draws past the last whole multiple of n are thrown back: no value favoured.
    const auto zakres = static_cast<std::uint64_t>(n);
    // For n = 10 the largest draw ends in 615 and the limit in 610, so the six draws from 610 to
    // 615 are repeated. Below the limit each remainder occurs equally often.
    const std::uint64_t granica =
        std::numeric_limits<std::uint64_t>::max() - std::numeric_limits<std::uint64_t>::max() % zakres;
    std::uint64_t x = nastepna();
    while (x >= granica)
        x = nastepna();
    return static_cast<int>(x % zakres);
}

int czytaj_poziom(const std::string& tekst)
{
    // Exactly one character from 1 to the highest level; empty text, "0" and "12" are all refused.
    // The comparison and the subtraction below work only while the highest level is a single
    // digit.
    if (tekst.size() != 1 || tekst[0] < '1' || tekst[0] > '0' + NAJWYZSZY_POZIOM)
        zle_argumenty(wstaw(tr("Nieznany poziom \"%s\" (najdluzszy bok 1: do 30 i odpowiedzi calkowite, 2: od 31 do "
                               "100, 3: ponad 100)"),
                            {tekst}));
    return tekst[0] - '0';
}

// One name per line, in the order given, with repeated names kept. Each refusal carries two
// messages, the second in the page's language strona.
std::vector<std::string> czytaj_uczniow(const std::string& tekst, Jezyk strony)
{
    std::vector<std::string> wynik;
    std::size_t od = 0, wiersz = 0;
    // Unlike czytaj_rodzaje this stops at the size itself, so a final newline adds no extra line.
    while (od < tekst.size()) {
        const std::size_t koniec = std::min(tekst.find('\n', od), tekst.size());
        std::string linia = tekst.substr(od, koniec - od);
        od = koniec + 1;
        // Counted before blank lines are skipped, so that an error names the line as the user sees
        // it in the text.
        ++wiersz;
        // Text with Windows line ends leaves a carriage return here, which would otherwise be
        // refused as a control character.
        if (!linia.empty() && linia.back() == '\r')
            linia.pop_back();
        const std::size_t p = linia.find_first_not_of(" \t"), q = linia.find_last_not_of(" \t");
        if (p == std::string::npos)
            continue;
        linia = linia.substr(p, q - p + 1);
        std::size_t znakow = 0;
        // Counts characters, not bytes, so "Żak" is 3 although it takes 4 bytes. The index moves
        // by the length of each character.
        for (std::size_t i = 0; i < linia.size(); ++znakow) {
            std::uint32_t kod = 0;
            const std::size_t dlugosc = znak_utf8(linia, i, kod);
            // A length of 0 must be refused here, since adding it to i would repeat the loop
            // forever. The ranges cover the control codes below 0x20 and from 0x7F to 0x9F, so a
            // tab inside a name is refused too, while tabs at its ends were trimmed above.
            if (dlugosc == 0 || kod < 0x20 || (kod >= 0x7F && kod < 0xA0))
                zle_argumenty(
                    wstaw(
                        tr("Lista uczniow: wiersz %s nie jest tekstem UTF-8 bez znakow sterujacych; wczytano dotad %s"),
                        {std::to_string(wiersz), liczebnik(wynik.size(), "%s ucznia", "%s uczniow", "%s uczniow")}),
                    wstaw(tr_w(strony,
                               "Lista klasy: wiersz %s ma znak, którego nie ma w tekście (sterujący albo nie "
                               "UTF-8)."),
                          {std::to_string(wiersz)}),
                    Wskazowka::brak);
            i += dlugosc;
        }
        if (znakow > NAJDLUZSZE_NAZWISKO)
            zle_argumenty(wstaw(tr("Lista uczniow: wiersz %s ma %s znakow, a nazwisko moze miec najwyzej %s"),
                                {std::to_string(wiersz), std::to_string(znakow), std::to_string(NAJDLUZSZE_NAZWISKO)}),
                          wstaw(tr_w(strony,
                                     "Lista klasy: wiersz %s ma %s znaków, a imię i nazwisko może mieć "
                                     "najwyżej %s."),
                                {std::to_string(wiersz), std::to_string(znakow), std::to_string(NAJDLUZSZE_NAZWISKO)}),
                          Wskazowka::brak);
        wynik.push_back(linia);
    }
    if (wynik.empty())
        zle_argumenty(tr("Lista uczniow jest pusta: podaj jedno imie i nazwisko w wierszu"),
                      tr_w(strony, "Lista klasy jest pusta: wpisz jedno imię i nazwisko w wierszu."), Wskazowka::brak);
    // Checked after the whole list is read, so the message can give the full number of names;
    // blank lines are not among them.
    if (wynik.size() > NAJWIECEJ_UCZNIOW)
        zle_argumenty(
            wstaw(tr("Lista uczniow ma %s nazwisk, a arkusz przyjmuje najwyzej %s: podziel klase na dwie listy"),
                  {std::to_string(wynik.size()), std::to_string(NAJWIECEJ_UCZNIOW)}),
            wstaw(tr_w(strony,
                       "Lista klasy ma %s wierszy z nazwiskami, a arkusz przyjmuje najwyżej %s: podziel klasę "
                       "na dwie listy."),
                  {std::to_string(wynik.size()), std::to_string(NAJWIECEJ_UCZNIOW)}),
            Wskazowka::brak);
    return wynik;
}

// Both ends belong to the range, and levels 1 to 3 meet without gaps or overlap. The limits repeat
// those in czytaj_poziom's message and must change with it. Any other number means no limit on
// length.
std::pair<int, int> boki_poziomu(int poziom)
{
    switch (poziom) {
    case 1:
        return {1, 30};
    case 2:
        return {31, 100};
    case 3:
        return {101, std::numeric_limits<int>::max()};
    default:
        return {1, std::numeric_limits<int>::max()};
    }
}

// Sums up a task as its kind's name and the numbers it rests on, independent of language. With a1
// = 5, a2 = 9 and ha = 12 the sides task gives "boki 5 9 12"; the perimeter task has the same
// numbers but its own name in front.
std::string dane_zadania(const Zadanie& z)
{
    const Miary& m = z.m;
    const auto liczby = [&](std::initializer_list<std::int64_t> l) {
        std::string wynik = nazwa_rodzaju(z.rodzaj);
        for (const std::int64_t x : l)
            wynik += " " + t(x);
        return wynik;
    };
    const std::int64_t dol = z.nad == 1 ? m.bok_a1 : m.bok_a2, ramie = z.nad == 1 ? m.bok_b : m.bok_c;
    switch (z.rodzaj) {
    case RodzajZadania::boki:
    case RodzajZadania::obwod:
        return liczby({m.bok_a1, m.bok_a2, m.wys_ha});
    case RodzajZadania::pole:
    case RodzajZadania::wysokosci:
    case RodzajZadania::trapez:
        return liczby({m.bok_a, m.bok_b, m.bok_c, m.wys_ha});
    case RodzajZadania::rownoleglobok:
        return liczby({dol, m.wys_ha, ramie});
    case RodzajZadania::pitagoras:
        // The asked side is part of the text, because one right triangle gives three different
        // tasks.
        return liczby({dol, m.wys_ha, ramie, z.pytany});
    case RodzajZadania::prawda_falsz:
    case RodzajZadania::dopasowanie:
        return liczby({m.bok_a, m.bok_b, m.bok_c, m.wys_ha});
    case RodzajZadania::wysokosc_z_pola:
    case RodzajZadania::podstawa_z_pola:
        break;
    }
    // The area, the side named and its length or the height onto it.
    const Ulamek h = wysokosc_na(m, z.bok);
    // The area enters as 2P = a · ha, which is always whole. For a = 14, ha = 12 and b = 13 the
    // text is "wysokosc-z-pola 168 b 13", or "podstawa-z-pola 168 b 12 12/13" when the side is
    // asked.
    return liczby({std::int64_t{m.bok_a} * m.wys_ha}) + " " + z.bok + " "
        + (z.rodzaj == RodzajZadania::wysokosc_z_pola ? t(dlugosc_boku(m, z.bok)) : ulamek_tekst(h));
}

// Tells whether the answers are free of fractions. Only heights computed as 2P / side can bring
// one in, so only the kinds that ask for them are tested.
bool calkowite_odpowiedzi(RodzajZadania rodzaj, const Miary& m, char bok)
{
    if (rodzaj == RodzajZadania::wysokosci)
        return m.hb.licznik == 0 && m.hc.licznik == 0;
    if (rodzaj == RodzajZadania::wysokosc_z_pola)
        return wysokosc_na(m, bok).licznik == 0;
    // A matching's heights hb as whole numbers too (a statement's answer is P or F).
    if (rodzaj == RodzajZadania::dopasowanie && bok == 'h')
        return m.hb.licznik == 0;
    // This includes podstawa_z_pola: its answer is a whole side even where the height given in the
    // question is a fraction.
    return true;
}

Zadanie zadanie(RodzajZadania rodzaj, int numer, const Miary& m, int gorna, int nad)
{
    // Fields of Wariant not set here keep their defaults, so this form cannot choose the asked
    // side or the letter bok.
    Wariant w;
    w.gorna = gorna;
    w.nad = nad;
    return zadanie(rodzaj, numer, m, w);
}

Zadanie zadanie(RodzajZadania rodzaj, int numer, const Miary& m, const Wariant& wariant, Jezyk jezyk)
{
    // The exam's closed kinds on one triangle, as a plan weighs it; the sheet draws their own.
    Losowanie stale(0);
    // The mask's lowest bit is the first statement: 0b0101 makes the angles and the area true, the
    // perimeter and the height false. A statement with no usable mistake turns true regardless.
    // The constant seed gives the same task on every call.
    if (rodzaj == RodzajZadania::prawda_falsz)
        return prawda_falsz(numer, m, 0b0101, stale, jezyk);
    // Here the variant's bok is not a side but the value to match: L, P, or anything else for the
    // height hb.
    if (rodzaj == RodzajZadania::dopasowanie)
        return dopasowanie({{numer, m}}, wariant.bok, stale, jezyk);
    Zadanie z;
    z.jezyk = jezyk;
    z.rodzaj = rodzaj;
    z.numer = numer;
    z.m = m;
    z.gorna = wariant.gorna;
    z.nad = wariant.nad;
    z.pytany = wariant.pytany;
    z.bok = wariant.bok;
    const int gorna = wariant.gorna, nad = wariant.nad;
    // The empty texts are not sent for translation; pitagorasa and z_pola write those questions
    // further down.
    z.pytanie = *opis(rodzaj).pytanie == '\0' ? "" : tr_w(jezyk, opis(rodzaj).pytanie);
    // Widened here so that the products and sums below are worked out in 64 bits.
    const std::int64_t a = m.bok_a, b = m.bok_b, c = m.bok_c, ha = m.wys_ha;
    switch (rodzaj) {
    case RodzajZadania::boki:
        z.odpowiedzi = {odpowiedz("b", b), odpowiedz("c", c)};
        // The line for b must stay first: zamknij keeps only that one when the closed task asks b
        // alone. Each line also begins with its answer's name and " = ", which is how
        // wartosci_pytane finds the formula for an answer.
        z.rozwiazanie = {pitagoras("b", "a1", m.bok_a1, m.wys_ha, m.bok_b),
                         pitagoras("c", "a2", m.bok_a2, m.wys_ha, m.bok_c)};
        break;
    case RodzajZadania::obwod:
        z.odpowiedzi = {odpowiedz("L", m.obwod)};
        z.rozwiazanie = {pitagoras("b", "a1", m.bok_a1, m.wys_ha, m.bok_b),
                         pitagoras("c", "a2", m.bok_a2, m.wys_ha, m.bok_c),
                         "L = a1 + a2 + b + c = " + t(m.bok_a1) + " + " + t(m.bok_a2) + " + " + t(b) + " + " + t(c)
                             + " = " + t(m.obwod)};
        break;
    case RodzajZadania::pole:
        z.odpowiedzi = {{"P", pole_dokladnie(m)}};
        z.rozwiazanie = {"P = a · ha / 2 = " + t(a) + " · " + t(ha) + " / 2 = " + pole_dokladnie(m)};
        break;
    case RodzajZadania::wysokosci: {
        // Twice the area from the whole product: the truncated half would give a wrong sum.
        const std::string dwa_p = t(a * ha);
        z.odpowiedzi = {{"hb", ulamek_tekst(m.hb)}, {"hc", ulamek_tekst(m.hc)}};
        // The first two lines lead to hb, and zamknij cuts the solution after them. With sides 14,
        // 13, 15 and ha = 12 they give 168 and 12 12/13, and the third gives 168 / 15 = 11 1/5.
        z.rozwiazanie = {"2P = a · ha = " + t(a) + " · " + t(ha) + " = " + dwa_p,
                         "hb = 2P / b = " + dwa_p + " / " + t(b) + " = " + ulamek_tekst(m.hb),
                         "hc = 2P / c = " + dwa_p + " / " + t(c) + " = " + ulamek_tekst(m.hc)};
        break;
    }
    case RodzajZadania::trapez: {
        // The scalene trapezoid of the save: lower base g + a, legs b and c.
        const std::int64_t g = gorna, dolna = g + a;
        // Halving loses nothing. The product is odd only if a and ha are both odd; then a1 or a2
        // is odd as well, and two odd squares sum to 2 modulo 4, which is never the square of a
        // whole side.
        const std::int64_t pole = (dolna + g) * ha / 2, obwod = dolna + g + b + c;
        z.odpowiedzi = {odpowiedz("P", pole), odpowiedz("L", obwod)};
        // The letters a to d follow the usual trapezoid formula and are not the triangle's sides.
        // With g = 6 over the triangle 14, 13, 15 with ha = 12: (20 + 6) · 12 / 2 = 156 and 20 + 6
        // + 13 + 15 = 54.
        z.rozwiazanie = {"P = (a + b) · h / 2 = (" + t(dolna) + " + " + t(g) + ") · " + t(ha) + " / 2 = " + t(pole),
                         "L = a + b + c + d = " + t(dolna) + " + " + t(g) + " + " + t(b) + " + " + t(c) + " = "
                             + t(obwod)};
        break;
    }
    case RodzajZadania::rownoleglobok: {
        // Two copies of the right triangle over a1 (or a2) joined along ha.
        const std::int64_t bok = nad == 1 ? m.bok_a1 : m.bok_a2, ramie = nad == 1 ? b : c;
        // No halving, as the two triangles together fill the whole product. For nad = 1 with a1 =
        // 5, ha = 12 and b = 13 the area is 60 and the perimeter 2 · (5 + 13) = 36.
        const std::int64_t pole = bok * ha, obwod = 2 * (bok + ramie);
        z.odpowiedzi = {odpowiedz("P", pole), odpowiedz("L", obwod)};
        z.rozwiazanie = {"P = a · h = " + t(bok) + " · " + t(ha) + " = " + t(pole),
                         "L = 2 · (a + b) = 2 · (" + t(bok) + " + " + t(ramie) + ") = " + t(obwod)};
        break;
    }
    case RodzajZadania::pitagoras:
        pitagorasa(z);
        break;
    case RodzajZadania::wysokosc_z_pola:
    case RodzajZadania::podstawa_z_pola:
        z_pola(z);
        break;
    // Both kinds have already returned above the switch; the cases keep it complete over the enum.
    case RodzajZadania::prawda_falsz:
    case RodzajZadania::dopasowanie:
        break;
    }
    return z;
}

std::string odpowiedzi_tekst(const Zadanie& zadanie)
{
    // A closed task's letter first: "B (P = 84)".
    std::string wynik;
    // "P, F, F, P"; "I – C, II – A, III – E".
    if (!zadanie.stwierdzenia.empty() || !zadanie.trojkaty.empty()) {
        // Statements are told apart by the missing triangles: their order alone says which letter
        // belongs where, while a matching needs each triangle's numeral beside its letter.
        for (const Odpowiedz& o : zadanie.odpowiedzi)
            wynik += (wynik.empty() ? "" : ", ") + (zadanie.trojkaty.empty() ? o.wartosc : o.nazwa + " – " + o.wartosc);
        return wynik;
    }
    // Choices exist only after zamknij, which also leaves a single answer, so the front one is the
    // value asked.
    if (!zadanie.wybory.empty())
        return std::string(1, litera_wyboru(zadanie.dobra)) + " (" + zadanie.odpowiedzi.front().nazwa + " = "
            + zadanie.odpowiedzi.front().wartosc + ")";
    for (const Odpowiedz& o : zadanie.odpowiedzi)
        wynik += (wynik.empty() ? "" : ", ") + o.nazwa + " = " + o.wartosc;
    return wynik;
}

std::string opis_w_kluczu(const Zadanie& zadanie)
{
    return tr_w(zadanie.jezyk, opis(zadanie.rodzaj).w_kluczu);
}

// Starts from the defaults of Ksztalt and changes only what a kind needs, so a changed default
// reaches each kind that does not override it. Closed tasks are recognised by their choices, so
// zamknij must run first.
Ksztalt ksztalt(const Zadanie& zadanie)
{
    Ksztalt k;
    k.m = zadanie.m;
    switch (zadanie.rodzaj) {
    case RodzajZadania::boki:
        // A closed task asks b alone.
        k.b = Pokaz::pytanie;
        k.c = zadanie.wybory.empty() ? Pokaz::pytanie : Pokaz::brak;
        break;
    case RodzajZadania::obwod:
        // The two sides stay unlabelled because working them out is part of the perimeter task.
        k.b = Pokaz::brak;
        k.c = Pokaz::brak;
        break;
    case RodzajZadania::pole:
    case RodzajZadania::wysokosci:
    case RodzajZadania::prawda_falsz:
    case RodzajZadania::dopasowanie:
        // The whole base is given; its parts are not needed.
        k.a1 = Pokaz::brak;
        k.a2 = Pokaz::brak;
        k.a = Pokaz::wartosc;
        // The heights asked, dashed to their feet; a closed task asks hb alone.
        if (zadanie.rodzaj == RodzajZadania::wysokosci) {
            k.hb = Pokaz::pytanie;
            k.hc = zadanie.wybory.empty() ? Pokaz::pytanie : Pokaz::brak;
        }
        break;
    case RodzajZadania::trapez:
        k.rodzaj = Ksztalt::Rodzaj::trapez;
        k.g_podst = zadanie.gorna;
        break;
    case RodzajZadania::rownoleglobok:
        k.rodzaj = Ksztalt::Rodzaj::rownoleglobok;
        k.nad = zadanie.nad;
        break;
    case RodzajZadania::pitagoras: {
        // The right triangle's three sides; the other half of the triangle bare.
        (zadanie.nad == 1 ? k.a2 : k.a1) = Pokaz::brak;
        (zadanie.nad == 1 ? k.c : k.b) = Pokaz::brak;
        // Same order as nazwy in pitagorasa, so pytany marks the side that the question names. The
        // two sides not asked keep their default marking.
        Pokaz* boki[] = {zadanie.nad == 1 ? &k.a1 : &k.a2, &k.ha, zadanie.nad == 1 ? &k.b : &k.c};
        *boki[zadanie.pytany] = Pokaz::pytanie;
        break;
    }
    case RodzajZadania::wysokosc_z_pola:
    case RodzajZadania::podstawa_z_pola: {
        // Only the side and the height onto it; the area is in the question.
        k.a1 = k.a2 = k.b = k.c = k.ha = Pokaz::brak;
        // Everything was hidden just above, including ha, so for side a the height is switched
        // back on through wys. Of the two pointers one always gets the value and the other the
        // question mark.
        Pokaz* bok = zadanie.bok == 'a' ? &k.a : zadanie.bok == 'b' ? &k.b : &k.c;
        Pokaz* wys = zadanie.bok == 'a' ? &k.ha : zadanie.bok == 'b' ? &k.hb : &k.hc;
        const bool wysokosc = zadanie.rodzaj == RodzajZadania::wysokosc_z_pola;
        *bok = wysokosc ? Pokaz::wartosc : Pokaz::pytanie;
        *wys = wysokosc ? Pokaz::pytanie : Pokaz::wartosc;
        break;
    }
    }
    return k;
}
