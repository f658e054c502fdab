// The cache's key against the answers themselves: random worksheets, every
// option of arkusz among them, each beside one with a single option changed
// (to another value, or the same value written another way). Two requests
// equal as values must have the same answer, the sheet and key that
// `trojkaty arkusz` writes for them; two written alike must be equal.
#include "serwer/pamiec.h"

#include "wspolne.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <utility>
#include <vector>

namespace {

using Opcje = std::vector<std::pair<std::string, std::string>>;

// A value the option takes, or a fault to be left out.
std::string wartosc(const std::string& nazwa, std::mt19937& los)
{
    const auto od_do = [&](int od, int do_) { return std::to_string(std::uniform_int_distribution<>(od, do_)(los)); };
    const auto jedno = [&](std::vector<std::string> z) {
        return z[std::uniform_int_distribution<std::size_t>(0, z.size() - 1)(los)];
    };
    if (nazwa == "--liczba")
        return od_do(1, 10);
    if (nazwa == "--grupy")
        return od_do(1, 4);
    if (nazwa == "--ziarno")
        return od_do(0, 1000000);
    if (nazwa == "--poziom")
        return od_do(1, 3);
    if (nazwa == "--punkty")
        return od_do(1, 20);
    if (nazwa == "--miejsce")
        return od_do(0, 150);
    if (nazwa == "--jednostka")
        return jedno({"cm", "mm", "dm", "m"});
    if (nazwa == "--jezyk")
        return jedno({"pl", "en"});
    if (nazwa == "--skala")
        return jedno({"0.5", "1", "2", "2.5"});
    if (nazwa == "--format")
        return jedno({"pdf", "moodle", "gift"});
    if (nazwa == "--tytul")
        return jedno({"Klasa 7a", "Trójkąty", "Sprawdzian", "Kartkówka"});
    if (nazwa == "--zadania")
        return jedno({"boki", "pole,obwod", "trapez,pitagoras", "wysokosci,wysokosc-z-pola,podstawa-z-pola",
                      "rownoleglobok", "prawda-falsz,dopasowanie,pole"});
    if (nazwa == "--bok-do")
        return od_do(40, 300);
    if (nazwa == "--obwod-do")
        return od_do(120, 900);
    if (nazwa == "--bok-od" || nazwa == "--obwod-od")
        return od_do(1, 12);
    if (nazwa == "--bok" || nazwa == "--ha")
        return od_do(5, 30);
    if (nazwa == "--obwod" || nazwa == "--pole")
        return od_do(12, 120);
    if (nazwa == "--numery")
        return jedno({"6,57,100", "5,17,57,100", "13,6", "6,57,100,300,500,700"});
    if (nazwa == "--uczniowie")
        return jedno({"7a.txt", "7b.txt"});  // not there: refused alike
    if (nazwa == "--bez")
        return jedno({"5,17", "6", "57,100,300"});
    return "";  // a flag
}

// The same number written otherwise, as any typed number may be.
std::string inaczej(const std::string& tekst)
{
    if (tekst.find_first_not_of("0123456789") != std::string::npos || tekst.empty())
        return tekst;
    return "+" + tekst;
}

// The worksheet options a request can hold (not the sheet's file, the
// catalogue or the help).
std::vector<const Opcja*> opcje_arkusza()
{
    std::vector<const Opcja*> wynik;
    for (const Opcja& o : OPCJE) {
        const std::string n = o.nazwa;
        if ((o.polecenia & ARKUSZ) != 0 && (o.polecenia & LISTA) == 0 && n != "-o")
            wynik.push_back(&o);
    }
    return wynik;
}

Zapytanie zapytanie(const Opcje& opcje)
{
    Polecenie p;
    p.rodzaj = Rodzaj::arkusz;
    p.zapytanie = nowe_zapytanie(Rodzaj::arkusz);
    for (const auto& [nazwa, w] : opcje)
        opcja_polecenia(nazwa, Rodzaj::arkusz)->ustaw(p, nazwa, w);
    return p.zapytanie;
}

// What `trojkaty arkusz` gives: its status, its line, the sheet and the key.
std::string odpowiedz(const Opcje& opcje)
{
    wspolne::Folder folder;
    std::vector<std::string> argv = {PROGRAM, "arkusz", "--dane", std::string(ZRODLA) + "/Dane", "-o", "arkusz.pdf"};
    for (const auto& [nazwa, w] : opcje) {
        argv.push_back(nazwa);
        if (opcja_polecenia(nazwa, Rodzaj::arkusz)->wartosc != nullptr)
            argv.push_back(w);
    }
    const wspolne::Przebieg p = wspolne::wykonaj(argv, folder.sciezka());
    std::string wynik = std::to_string(p.kod) + "\n" + p.bledy;
    for (const char* plik : {"arkusz.pdf", "klucz.pdf", "arkusz-klucz.pdf"}) {
        if (std::filesystem::exists(folder.sciezka() / plik))
            wynik += "\n" + std::string(plik) + "\n" + wspolne::czytaj(folder.sciezka() / plik);
    }
    return wynik;
}

TEST(RownoscZapytan, EqualRequestsHaveTheSameWorksheetAndDifferentOnesAnother)
{
    std::mt19937 los(33);
    const std::vector<const Opcja*> opcje = opcje_arkusza();
    const auto opcja = [&](const Opcja* o) {
        std::string w = wartosc(o->nazwa, los);
        if (std::string(o->nazwa) == "--klucz")
            w = "klucz.pdf";
        return std::pair<std::string, std::string>(o->nazwa, w);
    };
    int rownych = 0;
    int roznych = 0;
    for (std::size_t i = 0; i < 3 * opcje.size(); ++i) {
        // A request of a few options, the one to change always among them.
        const Opcja* zmieniana = opcje[i % opcje.size()];
        Opcje a = {{"--liczba", "3"}};
        for (const Opcja* o : opcje) {
            // Beside it, options that leave triangles enough: the sheet's own and the ranges.
            const std::string n = o->nazwa;
            const bool zakres = n.find("-od") != std::string::npos || n.find("-do") != std::string::npos;
            if (o != zmieniana && n != "--liczba" && los() % 3 == 0 && ((o->polecenia & SZUKAJ) == 0 || zakres))
                a.push_back(opcja(o));
        }
        a.push_back(opcja(zmieniana));
        Opcje b = a;
        const bool przepisana = i >= 2 * opcje.size();  // the last round: the same value written otherwise
        if (przepisana) {
            b.back().second = inaczej(b.back().second);
        } else if (zmieniana->wartosc != nullptr && std::string(zmieniana->nazwa) != "--klucz") {
            for (int proba = 0; proba < 5 && b.back() == a.back(); ++proba)
                b.back() = opcja(zmieniana);
        } else {
            b.pop_back();  // a flag, or the key apart: left out
        }
        const Zapytanie za = zapytanie(a);
        Zapytanie zb = za;
        try {
            zb = zapytanie(b);
        } catch (const Blad&) {
            b = a;  // an option read by a rule of its own (--poziom 1|2|3) takes no other spelling
        }
        SCOPED_TRACE(std::string(zmieniana->nazwa) + " " + a.back().second + " / "
                     + (b.size() == a.size() ? b.back().second : "-"));
        if (przepisana) {
            EXPECT_TRUE(za == zb) << "the same value written otherwise";
        }
        const bool te_same = odpowiedz(a) == odpowiedz(b);
        if (za == zb) {
            EXPECT_TRUE(te_same) << "equal requests, different worksheets";
            EXPECT_EQ(SkrotZapytania{}(za), SkrotZapytania{}(zb));
            ++rownych;
        } else {
            ++roznych;
        }
        // A different sheet is always a different request.
        if (!te_same) {
            EXPECT_FALSE(za == zb);
        }
    }
    EXPECT_GT(rownych, 0);
    EXPECT_GT(roznych, 0);
}

}  // namespace
