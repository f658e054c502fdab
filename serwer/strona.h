// Inside the page only: what its files share (the frame, messages, the
// parameters and form fields) and each page's plan.
#pragma once

#include "serwer/serwer.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

extern const char* const HTML;

// --- The frame and the messages (html.cpp) -----------------------------------

std::string strona_html(const std::string& tytul, const std::string& tresc, Jezyk jezyk = Jezyk::pl);
// A finished page in its language: where its address names one (jezyk= in
// `parametry`), every link and picture of its own with it and every form with
// it as a hidden field; on each page a link to the same address (`sciezka`,
// `parametry`) in the other language.
std::string w_jezyku_strony(const std::string& strona, Jezyk jezyk, const std::string& sciezka,
                            const Parametry& parametry);
// Each message a paragraph of its own, read out as it appears.
std::string komunikaty_html(const std::vector<std::string>& komunikaty);
// "?a=1&b=2": the parameters as they go into a link.
std::string zapytanie_adresu(const Parametry& parametry);
// The parameters as a form's hidden fields.
std::string ukryte(const Parametry& parametry);
OdpowiedzStrony strona(int status, const std::string& tytul, const std::string& tresc, Jezyk jezyk = Jezyk::pl);
OdpowiedzStrony nie_ma(const std::string& sciezka, Jezyk jezyk = Jezyk::pl);
// A bad parameter of the address: 400 and the page's words for it.
OdpowiedzStrony bledny_parametr(const std::vector<std::string>& komunikaty, Jezyk jezyk = Jezyk::pl);
OdpowiedzStrony styl();
// What the page shows of a fault: its own words where there are some.
std::string slowami_strony(const Blad& b);
// A fault of the address, in the page's own words: the page's plan becomes
// bledny_parametr (zaplanuj catches it).
[[noreturn]] void zly_parametr(const std::string& komunikat);
// The address's language (jezyk=pl|en, pl when none) and its other
// parameters; an unknown one is the page's fault (400) naming the languages.
Parametry bez_jezyka(const Parametry& parametry, Jezyk& jezyk);
// A plan that needs no request.
Plan bez_zapytan(OdpowiedzStrony odpowiedz);
// The page's one catch (plan.cpp): the Blad that `zrob` threw, or nothing.
// A bad address (zaplanuj), a request's fault (wykonane) and a form field's
// (odmowa) all pass through it.
std::optional<Blad> przechwycony(const std::function<void()>& zrob);

// --- The parameters and the form fields (rubryki.cpp) ------------------------

// The parameters a page takes: any other is refused, each at most once (the
// filters, which the command line judges, excepted), empty ones ignored as a
// browser sends every field of a form.
Parametry przyjete(const Parametry& parametry, const std::vector<std::string>& nazwy, bool z_filtrami,
                   const char* powtarzalny = "", Jezyk jezyk = Jezyk::pl);
const std::string* parametr(const Parametry& parametry, const char* nazwa);

// A field refused, in the page's words: its label, what it takes and what was typed.
std::string zla_rubryka(const std::string& etykieta, const std::string& wpisane, const std::string& przyjmuje,
                        Jezyk jezyk = Jezyk::pl);
// Runs one field's reader: nothing, or its fault in the words `slowa` give it.
std::optional<std::string> odmowa(const std::function<void()>& czytaj,
                                  const std::function<std::string(const Blad&)>& slowa);
// A triangle number typed into the field of that label; its fault goes to `bledy`.
int numer_w_rubryce(const std::string& tekst, const char* etykieta, std::vector<std::string>& bledy,
                    Jezyk jezyk = Jezyk::pl);
// A triangle number of a link, which the reader may have edited.
int numer_z_adresu(const std::string& tekst, Jezyk jezyk = Jezyk::pl);

// The filters' fields: the options of szukaj that the table gives a label.
bool rubryka_filtru(const Opcja& o);
// The field of that name among a command's rows with a label (a field's name
// is its option's without "--"), or nullptr.
const Opcja* rubryka(const std::string& nazwa, unsigned polecenia);

// A form read in one pass: the request its fields make, and every refused
// field (its name) with its sentence.
struct Rubryki {
    Polecenie polecenie;
    std::vector<std::string> bledy;
    std::vector<std::string> odrzucone;
};
Rubryki z_rubryk(Rodzaj r, const Parametry& p, Jezyk jezyk = Jezyk::pl);

// A field to type into, with its label.
std::string rubryka_wpisu(const std::string& id, const std::string& nazwa, const char* etykieta,
                          const std::string& wartosc, bool liczba, bool odrzucone = false);
std::string kratka(const std::string& nazwa, const std::string& wartosc, bool zaznaczone, const char* etykieta);
// Every filter as a field, numbers first, with what the request gave, the
// refused ones marked; `przedrostek` keeps the ids of the page's two forms apart.
std::string rubryki_filtrow(const Parametry& p, const char* przedrostek, const std::vector<std::string>& odrzucone,
                            Jezyk jezyk = Jezyk::pl);
// An option's field on a form: a checkbox for a flag (and the key apart),
// else a field to type into.
std::string rubryka_opcji(const Opcja& o, const Parametry& p, const std::string& przedrostek,
                          const std::vector<std::string>& odrzucone, Jezyk jezyk = Jezyk::pl);
// The worksheet's key apart: a file name on the command line, a checkbox on the page.
bool klucz_osobno(const Opcja& o);

// --- The pages ---------------------------------------------------------------

// The table, its filters and paging (strona_tabeli.cpp).
Plan plan_tabeli(const KatalogStron& katalog, const Parametry& wejscie, Jezyk jezyk = Jezyk::pl);
// A triangle, its figure and its construction files, and one such file (strona_trojkata.cpp).
Plan plan_trojkata(const KatalogStron& katalog, const Parametry& wejscie, Jezyk jezyk = Jezyk::pl);
// A triangle's table of measures in a language (strona_tabeli.cpp).
std::string miary_strony(const KatalogStron& katalog, int numer, Jezyk jezyk);
Plan plan_pobrania(const std::string& nazwa, const Parametry& wejscie, Jezyk jezyk = Jezyk::pl);
// A triangle drawn for the screen, inline, under its caption (markup; none
// when empty); nothing where the drawing failed or was not built.
std::string figura_ekranu(const Wykonane& rysunek, const std::string& podpis);
// Two triangles side by side, their measures and figures (strona_porownania.cpp).
Plan plan_porownania(const KatalogStron& katalog, const Parametry& wejscie, Jezyk jezyk = Jezyk::pl);
// The worksheet's form, the sheet and its key apart (strona_arkusza.cpp).
Plan plan_formularza(const Parametry& wejscie, Jezyk jezyk = Jezyk::pl);
Plan plan_arkusza(const Parametry& wejscie, bool klucz, Jezyk jezyk = Jezyk::pl);
// Practice: the choice of a kind and level, and one task with its answers
// checked (strona_cwiczen.cpp).
Plan plan_wyboru_cwiczen(const Parametry& wejscie, Jezyk jezyk = Jezyk::pl);
Plan plan_cwiczenia(const KatalogStron& katalog, const Parametry& wejscie, Jezyk jezyk = Jezyk::pl);
// The same sheet as a quiz (FormatArkusza::moodle or gift), as
// `trojkaty arkusz --format` writes it; the fields only the PDF has are left out.
Plan plan_quizu(const Parametry& wejscie, FormatArkusza format, Jezyk jezyk = Jezyk::pl);
// The first page of that sheet as a PNG, for the form's picture.
Plan plan_podgladu(const Parametry& wejscie, Jezyk jezyk = Jezyk::pl);
