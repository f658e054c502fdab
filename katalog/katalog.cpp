#include "katalog/katalog.h"

#include "jezyki/jezyki.h"
#include "pliki/pliki.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <vector>

const char* const PLIKI_KATALOGU[3] = {"bok_a1.txt", "bok_a2.txt", "wys_ha.txt"};
const char* const ZMIENNA_KATALOGU = "TROJKATY_DANE";

namespace {

std::array<int, ROZMIAR_KATALOGU> Katalog::*const TABELE[] = {&Katalog::bok_a1, &Katalog::bok_a2, &Katalog::wys_ha};

// Where blanks around a number are read. A typed text is one line: space, tab
// and CR (a terminal's or a Windows file's line end), and a line feed there is
// a mistake ("\n5" is no number). A catalogue file's records run over lines:
// every C blank.
enum class Blanki { w_linii, w_pliku };

bool bialy(char c, Blanki gdzie)
{
    if (c == ' ' || c == '\t' || c == '\r')
        return true;
    return gdzie == Blanki::w_pliku && (c == '\n' || c == '\f' || c == '\v');
}

bool cyfra(char c)
{
    return c >= '0' && c <= '9';
}

std::size_t za_bialymi(const char* dane, std::size_t dlugosc, std::size_t p, Blanki gdzie = Blanki::w_pliku)
{
    while (p < dlugosc && bialy(dane[p], gdzie))
        ++p;
    return p;
}

std::string opis_znaku(char c)
{
    const auto u = static_cast<unsigned char>(c);
    if (u >= 33 && u < 127)
        return std::string("\"") + c + "\"";
    return wstaw(tr("o kodzie %s"), {std::to_string(u)});
}

// What stands at byte p where a number was expected. Bytes an editor does not
// show are named as such: a control byte, or a whole UTF-8 character that
// draws nothing (p may be any byte of it).
std::string opis_w_danych(const char* dane, std::size_t dlugosc, std::size_t p)
{
    static const struct {
        const char* bajty;
        const char* nazwa;
    } NIEWIDOCZNE[] = {
        {"\xEF\xBB\xBF", N_("znacznik BOM (U+FEFF)")},
        {"\xC2\xA0", N_("twarda spacja (U+00A0)")},
        {"\xC2\xAD", N_("miekki dywiz (U+00AD)")},
        {"\xE2\x80\x8B", N_("spacja zerowej szerokosci (U+200B)")},
        {"\xE2\x80\x8C", N_("rozdzielacz zerowej szerokosci (U+200C)")},
        {"\xE2\x80\x8D", N_("lacznik zerowej szerokosci (U+200D)")},
        {"\xE2\x80\xAF", N_("waska twarda spacja (U+202F)")},
        {"\xE2\x81\xA0", N_("lacznik slow (U+2060)")},
    };
    for (const auto& n : NIEWIDOCZNE) {
        const std::size_t dl = std::strlen(n.bajty);
        for (std::size_t start = p >= dl - 1 ? p - (dl - 1) : 0; start <= p; ++start) {
            if (start + dl <= dlugosc && std::memcmp(dane + start, n.bajty, dl) == 0)
                return wstaw(tr("niewidoczny znak: %s"), {tr(n.nazwa)});
        }
    }
    const auto u = static_cast<unsigned char>(dane[p]);
    if (u < 32 || u == 127)
        return wstaw(tr("niewidoczny znak sterujacy o kodzie %s"), {std::to_string(u)});
    return wstaw(tr("znak %s"), {opis_znaku(dane[p])});
}

// "rekord N, bajt B: ", bytes counted from 1.
std::string miejsce(int numer_rekordu, std::size_t bajt)
{
    return wstaw(tr("rekord %s, bajt %s: "), {std::to_string(numer_rekordu), std::to_string(bajt + 1)});
}

// A separator the reading rules take but that looks like a number cut in two
// ("0x3", "3e0", a digit of the next number): where a later fault most likely began.
bool podejrzany_separator(char c)
{
    const auto u = static_cast<unsigned char>(c);
    // An ASCII letter, without a libc call for every record (it showed in the start-up's samples).
    const auto mala = static_cast<unsigned char>(u | 0x20);
    return cyfra(c) || c == '+' || c == '-' || c == '.' || (mala >= 'a' && mala <= 'z');
}

std::string blad_separatora(const Slady& slady)
{
    const char c = slady.separator;
    return miejsce(slady.podejrzany, slady.bajt_separatora)
        + wstaw(tr("oczekiwano separatora \";\" po liczbie %s, jest %s"),
                {std::to_string(slady.wartosc),
                 wstaw(cyfra(c) ? tr("cyfra %s (poczatek nastepnej liczby)") : tr("znak %s"), {opis_znaku(c)})});
}

enum class Liczba { wczytana, brak_cyfry, poza_zakresem };

// A number of 1 to 7 digits without a sign, as czytaj_liczbe reads it, from
// 8 bytes at once: no branch a digit, where the byte loop's mispredicted ends
// were most of the catalogue's reading. False for anything else (the byte
// loop then reads it, and names a fault).
bool krotka_liczba(const char* dane, std::size_t dlugosc, std::size_t& p, std::int64_t& wartosc)
{
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
    if (dlugosc - p < 8)
        return false;
    std::uint64_t bajty = 0;
    std::memcpy(&bajty, dane + p, 8);
    const std::uint64_t x = bajty ^ 0x3030303030303030u;  // a digit's byte is now 0 to 9
    // The high bit of each byte that is no digit (above 9, or at least 0x80); a
    // carry reaches only bytes above the first one, which are not looked at.
    const std::uint64_t nie_cyfry = ((x + 0x7676767676767676u) | x) & 0x8080808080808080u;
    if (nie_cyfry == 0 || (nie_cyfry & 0x80u) != 0)
        return false;
    const int cyfr = __builtin_ctzll(nie_cyfry) / 8;
    // The digits moved to the top, zeros before them, then 8 digits summed pairwise.
    std::uint64_t v = x << (8 * (8 - cyfr));
    v = v * 10 + (v >> 8);
    v = (((v & 0x000000FF000000FFu) * (100 + (1000000ull << 32)))
         + (((v >> 16) & 0x000000FF000000FFu) * (1 + (10000ull << 32))))
        >> 32;
    wartosc = static_cast<std::int64_t>(v);
    p += static_cast<std::size_t>(cyfr);
    return true;
#else
    (void)dane, (void)dlugosc, (void)p, (void)wartosc;
    return false;
#endif
}

// The whole number of a record; `p` moves past it (or stops at the fault).
Liczba czytaj_liczbe(const char* dane, std::size_t dlugosc, std::size_t& p, std::int64_t& wartosc)
{
    if (krotka_liczba(dane, dlugosc, p, wartosc))
        return Liczba::wczytana;
    bool ujemna = false;
    if (p < dlugosc && (dane[p] == '+' || dane[p] == '-'))
        ujemna = dane[p++] == '-';
    if (p == dlugosc || !cyfra(dane[p]))
        return Liczba::brak_cyfry;
    constexpr std::int64_t granica = std::int64_t{1} << 31;
    wartosc = 0;
    bool za_duza = false;
    for (; p < dlugosc && cyfra(dane[p]); ++p) {
        if (!za_duza)
            wartosc = wartosc * 10 + (dane[p] - '0');
        za_duza = za_duza || wartosc > granica;
    }
    if (ujemna)
        wartosc = -wartosc;
    if (za_duza || wartosc >= granica || wartosc < -granica)
        return Liczba::poza_zakresem;
    return Liczba::wczytana;
}

std::string blad_liczby(Liczba blad, int numer_rekordu, const char* dane, std::size_t dlugosc, std::size_t poczatek,
                        std::size_t p)
{
    if (blad == Liczba::poza_zakresem)
        return miejsce(numer_rekordu, poczatek)
            + tr("liczba poza zakresem 32 bitow (oczekiwano od -2147483648 do 2147483647)");
    const std::string jest = p == dlugosc ? tr("koniec pliku") : opis_w_danych(dane, dlugosc, p);
    if (p > poczatek)
        return miejsce(numer_rekordu, p)
            + wstaw(tr("oczekiwano cyfry po znaku %s, jest %s"), {opis_znaku(dane[poczatek]), jest});
    return miejsce(numer_rekordu, p) + wstaw(tr("oczekiwano liczby, jest %s"), {jest});
}

// "3.0": the number and the digits after its point, as the file has them.
std::string ulamek_dziesietny(int numer_rekordu, std::int64_t wartosc, const char* dane, std::size_t dlugosc,
                              std::size_t p)
{
    const std::size_t kropka = p - 1;
    std::string tekst = std::to_string(wartosc) + ".";
    for (; p < dlugosc && cyfra(dane[p]) && tekst.size() < 24; ++p)
        tekst += dane[p];
    return miejsce(numer_rekordu, kropka)
        + wstaw(tr("oczekiwano separatora \";\", jest \".\" (liczba %s nie jest calkowita)"), {tekst});
}

bool kwadrat(std::int64_t s)
{
    const std::int64_t r = pierwiastek_calkowity(s);
    return r * r == s;
}

std::string czytaj(const char* dane, std::size_t dlugosc, int* tabela, int ile, Slady& s, std::size_t* poczatek);

// Where record k (from 0) of a file that was read whole begins: read again up to it.
std::size_t poczatek_rekordu(const Slady& slady, int k)
{
    std::vector<int> tabela(static_cast<std::size_t>(k) + 1);
    Slady s;
    std::size_t poczatek = 0;
    (void)czytaj(slady.dane, slady.dlugosc, tabela.data(), k + 1, s, &poczatek);
    return poczatek;
}

// A fault of entry k, named in the first of `pliki` (the files its values
// come from): a suspicious separator at or before it in any of them is named
// instead, as the place where the reading went wrong.
std::string blad_wpisu(const std::string& folder, const Slady* slady, std::initializer_list<int> pliki, int k,
                       const std::string& co)
{
    const int w = *pliki.begin();
    const std::string naglowek = wstaw(tr("Blad w pliku %s, "), {polacz_sciezki(folder, PLIKI_KATALOGU[w])});
    if (slady == nullptr)
        return naglowek + wstaw(tr("rekord %s: "), {std::to_string(k + 1)}) + co;
    for (const int p : pliki) {
        const Slady& s = slady[p];
        if (s.podejrzany > 0 && s.podejrzany <= k + 1)
            return wstaw(tr("Blad w pliku %s, "), {polacz_sciezki(folder, PLIKI_KATALOGU[p])}) + blad_separatora(s);
    }
    return naglowek + miejsce(k + 1, poczatek_rekordu(slady[w], k)) + co;
}

std::string sprawdz_wpis(const Katalog& katalog, const std::string& folder, const Slady* slady, int k)
{
    constexpr std::int64_t granica = std::int64_t{1} << 31;
    const std::size_t i = static_cast<std::size_t>(k);
    const std::int64_t wartosci[] = {katalog.bok_a1[i], katalog.bok_a2[i], katalog.wys_ha[i]};
    for (int w = 0; w < 3; ++w) {
        if (wartosci[w] <= 0)
            return blad_wpisu(folder, slady, {w}, k,
                              wstaw(tr("oczekiwano liczby dodatniej, jest %s"), {std::to_string(wartosci[w])}));
    }
    const std::int64_t a1 = wartosci[0], a2 = wartosci[1], ha = wartosci[2];
    const auto para = [&] {
        return " (a1 = " + std::to_string(a1) + ", a2 = " + std::to_string(a2) + ", ha = " + std::to_string(ha) + ")";
    };
    const struct {
        int plik;
        std::int64_t suma;
        const char* bok;
    } boki[] = {{0, a1 * a1 + ha * ha, "b"}, {1, a2 * a2 + ha * ha, "c"}};
    // The side's own base part first, the height after it.
    for (const auto& b : boki) {
        if (b.suma >= granica)
            return blad_wpisu(folder, slady, {b.plik, 2}, k,
                              wstaw(tr("bok %s za duzy dla liczb 32-bitowych"), {b.bok}) + para());
        if (!kwadrat(b.suma))
            return blad_wpisu(folder, slady, {b.plik, 2}, k,
                              wstaw(tr("bok %s nie jest liczba calkowita"), {b.bok}) + para());
    }
    if ((a1 + a2) * ha >= granica)
        return blad_wpisu(folder, slady, {2, 0, 1}, k, tr("pole za duze dla liczb 32-bitowych") + para());
    return "";
}

void czytaj_tabele(const std::string& plik, std::array<int, ROZMIAR_KATALOGU>& tabela, std::string& tresc, Slady& slady)
{
    czytaj_plik(plik, NAJWIEKSZY_PLIK_KATALOGU, tresc);
    czytaj_rekordy(tresc.data(), tresc.size(), tabela.data(), ROZMIAR_KATALOGU, &slady, plik);
}

}  // namespace

WpisanaLiczba odczytaj_liczbe(const std::string& tekst, int& wynik)
{
    const std::size_t n = tekst.size();
    std::size_t p = za_bialymi(tekst.data(), n, 0, Blanki::w_linii);
    std::int64_t wartosc = 0;
    const Liczba liczba = czytaj_liczbe(tekst.data(), n, p, wartosc);
    // "99999999999x" is no number at all, not one out of range.
    if (liczba == Liczba::brak_cyfry || za_bialymi(tekst.data(), n, p, Blanki::w_linii) != n)
        return WpisanaLiczba::zla;
    if (liczba == Liczba::poza_zakresem)
        return WpisanaLiczba::za_duza;
    wynik = static_cast<int>(wartosc);
    return WpisanaLiczba::dobra;
}

std::int64_t pierwiastek_calkowity(std::int64_t n)
{
    auto r = static_cast<std::int64_t>(std::sqrt(static_cast<double>(n)));
    while (r * r > n)
        --r;
    while ((r + 1) * (r + 1) <= n)
        ++r;
    return r;
}

void czytaj_rekordy(const char* dane, std::size_t dlugosc, int* tabela, int ile, Slady* slady, const std::string& plik)
{
    Slady wlasne{};
    const std::string blad = czytaj(dane, dlugosc, tabela, ile, slady != nullptr ? *slady : wlasne, nullptr);
    if (!blad.empty())
        throw Blad{KOD_PLIKU, (plik.empty() ? "" : wstaw(tr("Blad w pliku %s, "), {plik})) + blad};
}

namespace {

// The records in one pass; `poczatek`, when given, gets where the last one began.
std::string czytaj(const char* dane, std::size_t dlugosc, int* tabela, int ile, Slady& s,
                   std::size_t* poczatek_ostatniego)
{
    s = Slady{};
    s.dane = dane;
    s.dlugosc = dlugosc;
    // A byte order mark, which some editors put before the first number, is no data.
    std::size_t p = dlugosc >= 3 && std::memcmp(dane, "\xEF\xBB\xBF", 3) == 0 ? 3 : 0;
    // The fault itself, or the suspicious separator before it where there is one.
    const auto blad = [&s](const std::string& co) { return s.podejrzany > 0 ? blad_separatora(s) : co; };
    for (int i = 0; i < ile; ++i) {
        p = za_bialymi(dane, dlugosc, p);
        if (p == dlugosc)
            return blad(
                miejsce(i + 1, p)
                + wstaw(tr("oczekiwano liczby, jest koniec pliku (plik ma tylko %s)"),
                        {liczebnik(static_cast<unsigned long long>(i), "%s rekord", "%s rekordy", "%s rekordow")}));
        const std::size_t poczatek = p;
        if (poczatek_ostatniego != nullptr && i + 1 == ile)
            *poczatek_ostatniego = poczatek;
        std::int64_t wartosc = 0;
        const Liczba wynik = czytaj_liczbe(dane, dlugosc, p, wartosc);
        if (wynik != Liczba::wczytana)
            return blad(blad_liczby(wynik, i + 1, dane, dlugosc, poczatek, p));
        tabela[i] = static_cast<int>(wartosc);
        // The shipped form, "N;" and a line feed, without the rules' questions.
        if (dlugosc - p >= 2 && dane[p] == ';' && dane[p + 1] == '\n') {
            p += 2;
            continue;
        }
        p = za_bialymi(dane, dlugosc, p);
        if (p == dlugosc)
            continue;
        const char separator = dane[p++];
        if (separator == '.' && p < dlugosc && cyfra(dane[p]))
            return blad(ulamek_dziesietny(i + 1, wartosc, dane, dlugosc, p));
        // The last record's separator may be missing: what follows it is not read.
        if (podejrzany_separator(separator) && i + 1 < ile && s.podejrzany == 0) {
            s.podejrzany = i + 1;
            s.bajt_separatora = p - 1;
            s.separator = separator;
            s.wartosc = tabela[i];
        }
    }
    // A number run into the next one shifts every record after it, even where nothing fails.
    if (s.podejrzany > 0 && cyfra(s.separator))
        return blad_separatora(s);
    return "";
}

}  // namespace

void sprawdz_katalog(const Katalog& katalog, const std::string& folder, const Slady* slady)
{
    for (int k = 0; k < ROZMIAR_KATALOGU; ++k) {
        const std::string blad = sprawdz_wpis(katalog, folder, slady, k);
        if (!blad.empty())
            throw Blad{KOD_PLIKU, blad};
    }
}

Katalog odczyt_zbiorow_a1_a2_ha(const std::string& folder)
{
    Katalog wczytany;
    std::string tresci[3];
    Slady slady[3];
    for (int t = 0; t < 3; ++t)
        czytaj_tabele(polacz_sciezki(folder, PLIKI_KATALOGU[t]), wczytany.*TABELE[t], tresci[t], slady[t]);
    sprawdz_katalog(wczytany, folder, slady);
    return wczytany;
}

Ulamek algorytm_euklidesa(Ulamek ulamek)
{
    int x = ulamek.licznik;
    int y = ulamek.mianownik;
    if (x <= 0 || y <= 0)
        return ulamek;  // the subtraction would never end
    // Repeated subtraction, the way the heights have always been reduced.
    while (x != y) {
        if (x < y)
            y -= x;
        else
            x -= y;
    }
    if (x == 1)
        return ulamek;
    ulamek.licznik /= x;
    ulamek.mianownik /= x;
    return ulamek;
}

Ulamek wysokosc_ulamkiem(double podwojone_pole, int bok)
{
    // Only zero catalogue entries give a zero side; the height is then shown as 0/0.
    if (bok == 0)
        return {};
    Ulamek u;
    // Truncating double steps as the screens and files have always shown the heights.
    u.calosc = static_cast<int>(podwojone_pole / bok);
    u.licznik = static_cast<int>(podwojone_pole - static_cast<double>(bok * u.calosc));
    u.mianownik = bok;
    if (u.licznik != 0)
        return algorytm_euklidesa(u);
    return u;
}

Miary oblicz_boki_wys(int bok_a1, int bok_a2, int wys_ha)
{
    Miary m;
    m.bok_a1 = bok_a1;
    m.bok_a2 = bok_a2;
    m.wys_ha = wys_ha;
    m.bok_a = bok_a1 + bok_a2;
    // Truncated double root of the int32 sum: the whole part where the sum is no square.
    m.bok_b = static_cast<int>(std::sqrt(static_cast<double>(wys_ha * wys_ha + bok_a1 * bok_a1)));
    m.bok_c = static_cast<int>(std::sqrt(static_cast<double>(wys_ha * wys_ha + bok_a2 * bok_a2)));
    // Half of the int32 product, truncated, as the screens and files have always written it.
    const int polowa_iloczynu = (m.bok_a * wys_ha) / 2;
    m.pole = polowa_iloczynu;
    m.obwod = m.bok_a + m.bok_b + m.bok_c;
    const double podwojone = m.pole + m.pole;
    m.hb = wysokosc_ulamkiem(podwojone, m.bok_b);
    m.hc = wysokosc_ulamkiem(podwojone, m.bok_c);
    return m;
}

Miary oblicz_boki_wys(const Katalog& katalog, int numer)
{
    const auto k = static_cast<std::size_t>(numer - 1);
    return oblicz_boki_wys(katalog.bok_a1.at(k), katalog.bok_a2.at(k), katalog.wys_ha.at(k));
}

std::string ulamek_tekst(const Ulamek& ulamek)
{
    const std::string czesc = std::to_string(ulamek.licznik) + "/" + std::to_string(ulamek.mianownik);
    if (ulamek.calosc == 0)
        return czesc;
    if (ulamek.licznik == 0)
        return std::to_string(ulamek.calosc);
    return std::to_string(ulamek.calosc) + " " + czesc;
}

namespace {

// A finite double's digits with `miejsca` decimals, rounded as printf rounds
// (the exact binary value, halves to even): |wartosc| * 10^miejsca, and
// `uciete` the same cut off. False where that needs more than 128 bits, which
// printf then writes.
bool cyfry_dokladnie(double wartosc, int miejsca, unsigned __int128& cyfry, unsigned __int128* uciete = nullptr)
{
    std::uint64_t bity = 0;
    std::memcpy(&bity, &wartosc, sizeof bity);
    const int wykladnik = static_cast<int>((bity >> 52) & 0x7ff);
    if (wykladnik == 0 || wykladnik == 0x7ff)  // zero, subnormal, infinite, not a number
        return false;
    const int przesuniecie = 1075 - wykladnik;  // |wartosc| = mantysa / 2^przesuniecie
    if (przesuniecie < 0 || przesuniecie > 120 || miejsca > 19)
        return false;
    unsigned __int128 iloczyn = (bity & ((std::uint64_t{1} << 52) - 1)) | (std::uint64_t{1} << 52);
    for (int i = 0; i < miejsca; ++i)
        iloczyn *= 10;
    if (przesuniecie == 0) {
        cyfry = iloczyn;
        if (uciete != nullptr)
            *uciete = iloczyn;
        return true;
    }
    const unsigned __int128 jeden = 1;
    const unsigned __int128 reszta = iloczyn & ((jeden << przesuniecie) - 1);
    const unsigned __int128 polowa = jeden << (przesuniecie - 1);
    cyfry = iloczyn >> przesuniecie;
    if (uciete != nullptr)
        *uciete = cyfry;
    if (reszta > polowa || (reszta == polowa && (cyfry & 1) != 0))
        ++cyfry;
    return true;
}

// `cyfry` as a number with `miejsca` decimals; trailing zeros (and then the
// point) dropped when `bez_zer`.
std::string zapis_dziesietny(bool ujemna, unsigned __int128 cyfry, int miejsca, bool bez_zer)
{
    const auto m = static_cast<std::size_t>(miejsca);
    std::string od_konca;
    do {
        od_konca += static_cast<char>('0' + static_cast<int>(cyfry % 10));
        cyfry /= 10;
    } while (cyfry > 0);
    if (od_konca.size() < m + 1)
        od_konca.resize(m + 1, '0');
    std::string calosc(od_konca.rbegin(), od_konca.rend());
    std::string ulamek = calosc.substr(calosc.size() - m);
    calosc.resize(calosc.size() - m);
    if (bez_zer) {
        while (!ulamek.empty() && ulamek.back() == '0')
            ulamek.pop_back();
    }
    return (ujemna ? "-" : "") + calosc + (ulamek.empty() ? "" : "." + ulamek);
}

std::string przez_printf(const char* format, double wartosc)
{
    char tekst[512];
    (void)std::snprintf(tekst, sizeof tekst, format, wartosc);
    return tekst;
}

bool ujemna(double wartosc)
{
    std::uint64_t bity = 0;
    std::memcpy(&bity, &wartosc, sizeof bity);
    return (bity >> 63) != 0;
}

}  // namespace

// Both forms are written here rather than by snprintf: the screens and saves
// would otherwise touch printf's pages of libc for every number (the resident
// memory in wydajnosc/RESULTS.md). What does not fit is still printf's.
std::string liczba_tekst(double wartosc)
{
    // "%g" is the stream's default form: 6 significant digits, as a fraction
    // where the exponent X of the first digit, after rounding to six, is
    // -4 <= X < 6, with 5 - X decimals.
    if (wartosc == 0)
        return ujemna(wartosc) ? "-0" : "0";
    constexpr unsigned __int128 szesc_cyfr = 100000;
    for (int x = 5; x >= -5; --x) {
        // The first x from the top with |wartosc| >= 10^x, cut off: its own exponent.
        unsigned __int128 cyfry = 0, uciete = 0;
        if (!cyfry_dokladnie(wartosc, 5 - x, cyfry, &uciete))
            break;
        if (uciete < szesc_cyfr)
            continue;
        // Rounding may carry it to 10^(x + 1): the digits are then 100000 one place up.
        if (cyfry >= 10 * szesc_cyfr) {
            ++x;
            cyfry = szesc_cyfr;
        }
        if (x >= 6 || x < -4)
            break;
        return zapis_dziesietny(ujemna(wartosc), cyfry, 5 - x, true);
    }
    return przez_printf("%g", wartosc);
}

std::string liczba_jedno_miejsce(double wartosc)
{
    unsigned __int128 cyfry = 0;
    if (wartosc == 0)
        return ujemna(wartosc) ? "-0.0" : "0.0";
    if (!cyfry_dokladnie(wartosc, 1, cyfry))
        return przez_printf("%.1f", wartosc);
    return zapis_dziesietny(ujemna(wartosc), cyfry, 1, false);
}

std::string pole_dokladnie(const Miary& m)
{
    const std::int64_t iloczyn = std::int64_t{m.bok_a} * m.wys_ha;
    return std::to_string(iloczyn / 2) + (iloczyn % 2 != 0 ? ".5" : "");
}

std::string z_liczebnikiem(std::int64_t n, const char* jeden, const char* kilka, const char* wiele)
{
    const int forma = n < 0 ? 2 : forma_polska(static_cast<unsigned long long>(n));
    return std::to_string(n) + " " + (forma == 0 ? jeden : forma == 1 ? kilka : wiele);
}
