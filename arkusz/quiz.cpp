// The worksheet as Moodle XML or GIFT: one question a task, named so a
// teacher finds it in the question bank, a category a group; the answers are
// the key's, the wrong answers the typical mistakes with the key's words.
#include "arkusz/quiz.h"

#include "znaczniki/znaczniki.h"

#include <algorithm>
#include <numeric>

namespace {

// One value a pupil types: its right spellings, then each mistake's.
struct Odpowiedzi {
    std::string nazwa;                             // b, P, hb ...
    bool liczbowa = true;                          // a numerical answer (whole or decimal); else compared as text
    std::vector<std::vector<std::string>> zapisy;  // [0] the right one's, then each mistake's
    // Shifted by one against `zapisy`: the words for `zapisy[i]` are `uwagi[i - 1]`, as the right
    // answer has none.
    std::vector<std::string> uwagi;                // the key's words for zapisy[i], i > 0
};

// One task as a quiz question, whatever the format.
struct PytanieQuizu {
    std::string nazwa;              // "Trójkąty – A1 (nr 57)"
    // A byte offset into `nazwa`, kept so that a statement's number or a value's name can be
    // inserted ahead of the task's number.
    std::size_t przed_numerem = 0;  // where " (nr 57)" starts in it
    std::string tresc;              // the task's question, plain text
    std::string plik;               // its figure's file name, "A1.svg"
    std::string figura;
    std::vector<std::string> kroki;    // the key's steps, one line each
    std::vector<Odpowiedzi> wartosci;  // an open task: the values asked
    // Not owned: it points into the `Arkusz` that pytania() was given, so that sheet has to
    // outlive the question.
    const Zadanie* zadanie = nullptr;
};

constexpr const char* MYSLNIK = "–";

// What is printed after a value, found by asking z_jednostka for an empty one. It is empty without
// a unit, and callers test for that before wynik_w, whose substr(1) would throw on an empty
// string.
std::string z_jednostka_po(const std::string& nazwa, const std::string& jednostka)
{
    return jednostka.empty() ? "" : z_jednostka(nazwa, "", jednostka);
}

// "Wynik podaj w cm², bez jednostki.": `jednostka` as z_jednostka_po gives it, after a space.
std::string wynik_w(Jezyk j, const std::string& jednostka)
{
    return wstaw(tr_w(j, "Wynik podaj w %s, bez jednostki."), {jednostka.substr(1)});
}

// Adds one group of spellings to `o`. The right answer has to go in first, because the writers
// give full marks to index 0 and nothing to the later groups. Empty spellings are dropped too,
// which is how a value without a finite decimal disappears from a numerical answer.
void dodaj_zapisy(Odpowiedzi& o, std::vector<std::string> zapisy, const std::string& uwaga)
{
    // A spelling the right answer or an earlier mistake already has is theirs.
    zapisy.erase(std::remove_if(zapisy.begin(), zapisy.end(),
                                [&](const std::string& z) {
                                    return z.empty()
                                        || std::any_of(o.zapisy.begin(), o.zapisy.end(), [&](const auto& juz) {
                                               return std::find(juz.begin(), juz.end(), z) != juz.end();
                                           });
                                }),
                 zapisy.end());
    // A mistake left with no spelling of its own is dropped along with its words, so no empty
    // group is stored and `uwagi` stays in step.
    if (zapisy.empty())
        return;
    o.zapisy.push_back(zapisy);
    if (o.zapisy.size() > 1)
        o.uwagi.push_back(uwaga);
}

// A numerical answer gets one decimal spelling, as Moodle compares it by value: "7.5" gives
// {"7.5"}. A mistake of 1/3 there gives {""}, which dodaj_zapisy discards. A text answer needs the
// separate spellings from zapisy_wartosci, since it is matched character by character.
std::vector<std::string> zapisy(const std::string& wartosc, bool liczbowa)
{
    if (!liczbowa)
        return zapisy_wartosci(wartosc);
    WartoscKlucza w;
    if (!czytaj_wartosc(wartosc, w))
        return {};
    return {dziesietnie(w)};
}

std::vector<Odpowiedzi> wartosci(const Zadanie& z)
{
    std::vector<Odpowiedzi> wynik;
    // Closed tasks, true-or-false tasks and matchings have nothing to type. Their writers read the
    // choices, statements or pairs straight from the task.
    if (!z.wybory.empty() || !z.stwierdzenia.empty() || !z.trojkaty.empty())
        return wynik;
    const TypowePomylki pomylki = typowe_pomylki(z);
    for (const Odpowiedz& o : z.odpowiedzi) {
        Odpowiedzi w;
        w.nazwa = o.nazwa;
        // The slash in the right answer decides for its mistakes as well: "7 1/2" makes the whole
        // answer text, "7.5" makes it numerical.
        w.liczbowa = o.wartosc.find('/') == std::string::npos;
        dodaj_zapisy(w, zapisy(o.wartosc, w.liczbowa), "");
        // The typical mistakes belong to one named value. Any other value of the task keeps its
        // right spellings alone.
        if (o.nazwa == pomylki.nazwa)
            for (const Wybor& b : pomylki.bledne)
                dodaj_zapisy(w, zapisy(b.wartosc, w.liczbowa), b.blad);
        wynik.push_back(w);
    }
    return wynik;
}

// Flattens the sheet into questions, group after group, with the tasks in their order. The writers
// of both formats rely on that to start a category when the letter changes. `figury` is indexed
// like the groups and their tasks; a missing entry leaves the figure empty and the question is
// written without a picture.
std::vector<PytanieQuizu> pytania(const Arkusz& arkusz, const std::vector<std::vector<std::string>>& figury)
{
    std::vector<PytanieQuizu> wynik;
    for (std::size_t g = 0; g < arkusz.grupy.size(); ++g) {
        const Grupa& grupa = arkusz.grupy[g];
        for (std::size_t t = 0; t < grupa.zadania.size(); ++t) {
            const Zadanie& z = grupa.zadania[t];
            PytanieQuizu p;
            // The group's letter and the task's place counted from 1, as in "A1". The figure's
            // file name is built from it, and the quiz writers later read the group's letter back
            // from that name's first character.
            const std::string znak = std::string(1, grupa.litera) + std::to_string(t + 1);
            // A matching covers several triangles, so their numbers are joined, as in "57, 58,
            // 59". For a task without a triangle list this stays empty and the task's own number
            // is used.
            std::string numery;
            for (const TrojkatZadania& trojkat : z.trojkaty)
                numery += (numery.empty() ? "" : ", ") + std::to_string(trojkat.numer);
            p.nazwa = arkusz.tytul + " " + MYSLNIK + " " + znak;
            // Taken before the number is appended; afterwards the length would point past the
            // place where texts are inserted.
            p.przed_numerem = p.nazwa.size();
            p.nazwa += " " + wstaw(tr_w(arkusz.jezyk, "(nr %s)"), {numery.empty() ? std::to_string(z.numer) : numery});
            p.tresc = z.pytanie;
            p.plik = znak + ".svg";
            if (g < figury.size() && t < figury[g].size() && ma_figure(z))
                p.figura = figury[g][t];
            // A closed task's key lines after its steps name the wrong choices: the choices' feedback says it.
            p.kroki = z.rozwiazanie;
            // With 4 choices and 7 key lines the last 3 go and 4 steps stay. If there were fewer
            // lines than wrong choices, the unsigned subtraction would wrap to a huge number and
            // std::min would keep all the lines.
            if (!z.wybory.empty())
                p.kroki.resize(std::min(p.kroki.size(), z.rozwiazanie.size() - (z.wybory.size() - 1)));
            // A matching's letters are the sheet's: the quiz has lists, so its solution names values alone.
            for (std::size_t i = 0; i < p.kroki.size() && !z.trojkaty.empty(); ++i)
                p.kroki[i] =
                    i < z.trojkaty.size() ? p.kroki[i].substr(0, p.kroki[i].rfind(" – ")) : p.kroki[i].substr(3);
            p.wartosci = wartosci(z);
            p.zadanie = &z;
            wynik.push_back(p);
        }
    }
    return wynik;
}

// Plain text made ready for HTML. In the XML file the finished HTML then goes through xml() as
// well, because Moodle XML carries it as text: one pass for each layer. Leaving out either pass,
// or adding a third, changes what the pupil sees.
std::string html(const std::string& tekst)
{
    return w_znacznikach(tekst, Ucieczka{});
}

// Returns finished HTML, so callers add just their own format's escape. It reads `p.kroki`, the
// lines pytania() has already trimmed, not the task's full key.
std::string kroki_html(const PytanieQuizu& p)
{
    std::string wynik = tr_w(p.zadanie->jezyk, "Rozwiązanie:");
    for (const std::string& krok : p.kroki)
        wynik += "<br>" + html(krok);
    return wynik;
}

// The same in one line, for an embedded answer's feedback.
std::string kroki_w_wierszu(const PytanieQuizu& p)
{
    std::string wynik = tr_w(p.zadanie->jezyk, "Rozwiązanie:");
    for (std::size_t i = 0; i < p.kroki.size(); ++i)
        wynik += (i == 0 ? " " : "; ") + html(p.kroki[i]);
    return wynik;
}

// `zrodlo` goes into the src attribute as it stands, so it must already be fit for one: the XML
// passes a plugin file reference, GIFT a data URI. It is not looked at when the question has no
// figure.
std::string tresc_html(const PytanieQuizu& p, const std::string& zrodlo)
{
    std::string wynik = "<p>" + html(p.tresc) + "</p>";
    if (!p.figura.empty())
        wynik += "<p><img src=\"" + zrodlo + "\" alt=\""
            + html(wstaw(tr_w(p.zadanie->jezyk, "Rysunek do zadania %s"), {p.nazwa})) + "\"></p>";
    return wynik;
}

// A title "A/B" and the letter C give "$course$/A//B/Grupa C" in Polish. The result is not escaped
// for XML; quiz_moodle does that.
std::string kategoria(const std::string& tytul, char litera, Jezyk j)
{
    // A slash divides Moodle's categories; doubled it is a slash of the name.
    std::string nazwa;
    for (char c : tytul)
        nazwa += c == '/' ? std::string("//") : std::string(1, c);
    return "$course$/" + nazwa + "/" + wstaw(tr_w(j, "Grupa %s"), {std::string(1, litera)});
}

// --- Moodle XML -------------------------------------------------------------

std::string xml(const std::string& tekst)
{
    return w_znacznikach(tekst, Ucieczka{});
}

// `html_tekst` is finished HTML and is escaped here. `reszta` is ready XML placed inside the
// element after its text, which is where Moodle looks for the files a text refers to.
std::string tekst_xml(const std::string& znacznik, const std::string& html_tekst, const std::string& reszta = "")
{
    return "    <" + znacznik + " format=\"html\"><text>" + xml(html_tekst) + "</text>" + reszta + "</" + znacznik
        + ">\n";
}

// `tekst` and `uwaga` are both escaped for XML here, but `uwaga` must already be HTML, while
// `tekst` is plain. The zero tolerance makes a numerical answer match by its exact value.
std::string odpowiedz_xml(int procent, const std::string& tekst, const std::string& uwaga, bool liczbowa)
{
    return "    <answer fraction=\"" + std::to_string(procent) + "\" format=\"moodle_auto_format\"><text>" + xml(tekst)
        + "</text>" + (liczbowa ? "<tolerance>0</tolerance>" : "") + "<feedback format=\"html\"><text>" + xml(uwaga)
        + "</text></feedback></answer>\n";
}

// The order of the answers matters, as Moodle takes the first one that matches. The right
// spellings come first, then the mistakes with their own words, and last "*", which catches the
// rest and shows the whole solution. Were "*" earlier, the answers after it would not be reached.
std::string odpowiedzi_xml(const Odpowiedzi& o, const std::string& rozwiazanie, Jezyk j)
{
    std::string wynik;
    for (std::size_t i = 0; i < o.zapisy.size(); ++i)
        for (const std::string& zapis : o.zapisy[i])
            wynik +=
                odpowiedz_xml(i == 0 ? 100 : 0, zapis, i == 0 ? tr_w(j, "Dobrze.") : html(o.uwagi[i - 1]), o.liczbowa);
    return wynik + odpowiedz_xml(0, "*", rozwiazanie, o.liczbowa);
}

// An embedded answer's text: } # ~ / " and the backslash escaped.
std::string w_cloze(const std::string& tekst)
{
    std::string wynik;
    for (char c : tekst) {
        // The text comes here after html(), and the marks that build the answer are added around
        // it later, so they stay unescaped. "1/2" becomes "1\/2".
        if (c == '}' || c == '#' || c == '~' || c == '/' || c == '"' || c == '\\')
            wynik += '\\';
        wynik += c;
    }
    return wynik;
}

// Builds the field set inside the question text. For a right 7.5 and a mistake 15 it is
// {1:NUMERICAL:=7.5:0#Dobrze.~%0%15:0#...}. The leading 1 is the weight, the same for each field,
// so two values count equally. The parts have been through html() already: the caller must not
// pass the result through it again.
std::string cloze(const Odpowiedzi& o, const std::string& rozwiazanie, Jezyk j)
{
    std::string wynik = std::string("{1:") + (o.liczbowa ? "NUMERICAL" : "SHORTANSWER") + ":";
    // The tolerance is added after the escaping, as its colon is part of the syntax and not of the
    // answer.
    const auto zapis = [&](const std::string& z) { return w_cloze(html(z)) + (o.liczbowa ? ":0" : ""); };
    for (std::size_t i = 0; i < o.zapisy.size(); ++i)
        for (const std::string& z : o.zapisy[i])
            wynik += (wynik.back() == ':' ? "" : "~") + std::string(i == 0 ? "=" : "%0%") + zapis(z) + "#"
                + w_cloze(i == 0 ? tr_w(j, "Dobrze.") : html(o.uwagi[i - 1]));
    // Moodle's embedded numerical answers take no "*": there the general feedback has the solution.
    return wynik + (o.liczbowa ? "" : "~%0%*#" + w_cloze(rozwiazanie)) + "}";
}

// Opens the question and leaves it open: the caller adds the elements of its type and then the
// closing tag. `tresc` is passed separately because it is finished HTML, often with lines added to
// what `p.tresc` holds.
std::string naglowek_xml(const std::string& typ, const PytanieQuizu& p, const std::string& tresc, int punkty)
{
    std::string plik;
    // The figure travels inside the question text's element, under the same name that the
    // "@@PLUGINFILE@@/" reference in the HTML uses. The two names must stay equal or the picture
    // is not found.
    if (!p.figura.empty())
        plik = "<file name=\"" + xml(p.plik) + "\" path=\"/\" encoding=\"base64\">" + base64(p.figura) + "</file>";
    return "  <question type=\"" + typ + "\">\n    <name><text>" + xml(p.nazwa) + "</text></name>\n"
        + tekst_xml("questiontext", tresc, plik) + tekst_xml("generalfeedback", kroki_html(p)) + "    <defaultgrade>"
        + std::to_string(punkty) + "</defaultgrade>\n    <penalty>0</penalty>\n" + "    <hidden>0</hidden>\n";
}

// The question's name for statement i of a prawda-falsz task: "Trójkąty – A1 zdanie 2 (nr 57)".
std::string nazwa_zdania(const PytanieQuizu& p, std::size_t i)
{
    std::string nazwa = p.nazwa;
    return nazwa.insert(p.przed_numerem, " " + wstaw(tr_w(p.zadanie->jezyk, "zdanie %s"), {std::to_string(i + 1)}));
}

// One statement as its own question: the figure, the statement; what the
// wrong answer gives (its mistake for a false one) and the key's line.
struct Zdanie {
    // `nazwa` is plain text; the other four are HTML already, so the writers add only the escape
    // of their format.
    std::string nazwa, tresc, zle, dobrze, rozwiazanie;
    bool prawda = true;
};

// Both formats build their statements here, so wording and feedback agree. Statement i is
// explained by `p.kroki[i]`, read without a check: the key must have a line for each statement, in
// the same order.
Zdanie zdanie(const PytanieQuizu& p, std::size_t i, const std::string& zrodlo, const std::string& jednostka)
{
    const Stwierdzenie& st = p.zadanie->stwierdzenia[i];
    const Jezyk j = p.zadanie->jezyk;
    // A copy, so that the text can be replaced while tresc_html still finds the figure and the
    // task's name for its alt text.
    PytanieQuizu jedno = p;
    jedno.tresc = tr_w(j, "Oceń prawdziwość zdania o trójkącie ABC z rysunku.");
    Zdanie z{nazwa_zdania(p, i),
             tresc_html(jedno, zrodlo) + "<p>" + html(tekst_stwierdzenia(st, jednostka)) + "</p>",
             "",
             tr_w(j, "Dobrze."),
             std::string(tr_w(j, "Rozwiązanie:")) + "<br>" + html(p.kroki[i]),
             st.prawda};
    z.zle = st.prawda ? html(wstaw(tr_w(j, "Zdanie jest prawdziwe: %s."), {st.uzasadnienie}))
                      : html(wstaw(tr_w(j, "Zdanie jest fałszywe: %s. Błąd: %s."), {st.uzasadnienie, st.blad}));
    return z;
}

// A task's points shared by its statements: 1 of 4 is 0.25.
std::string punkty_zdania(int punkty, std::size_t zdan)
{
    // The pair goes in unreduced, so 2 of 4 gives "0.50". The share has to be a finite decimal, as
    // dziesietnie returns an empty text for something like a third.
    return dziesietnie({punkty, static_cast<std::int64_t>(zdan)});
}

std::string prawda_falsz_xml(const PytanieQuizu& p, const UkladStron& uklad)
{
    std::string wynik;
    const std::size_t zdan = p.zadanie->stwierdzenia.size();
    for (std::size_t i = 0; i < zdan; ++i) {
        const Zdanie z = zdanie(p, i, "@@PLUGINFILE@@/" + p.plik, uklad.jednostka);
        std::string plik;
        // Repeated for each statement, because Moodle keeps files with the question they belong
        // to.
        if (!p.figura.empty())
            plik = "<file name=\"" + xml(p.plik) + "\" path=\"/\" encoding=\"base64\">" + base64(p.figura) + "</file>";
        wynik += "  <question type=\"truefalse\">\n    <name><text>" + xml(z.nazwa) + "</text></name>\n"
            + tekst_xml("questiontext", z.tresc, plik) + tekst_xml("generalfeedback", z.rozwiazanie)
            + "    <defaultgrade>" + punkty_zdania(uklad.punkty, zdan) + "</defaultgrade>\n    <penalty>1</penalty>\n"
            + "    <hidden>0</hidden>\n";
        // The two answers are always written as true, then false; the marks and the feedback
        // change places instead. For a false statement "true" gets 0 and the mistake's words, and
        // "false" gets 100.
        wynik += "    <answer fraction=\"" + std::string(z.prawda ? "100" : "0")
            + "\" format=\"moodle_auto_format\"><text>true</text><feedback format=\"html\"><text>"
            + xml(z.prawda ? z.dobrze : z.zle) + "</text></feedback></answer>\n";
        wynik += "    <answer fraction=\"" + std::string(z.prawda ? "0" : "100")
            + "\" format=\"moodle_auto_format\"><text>false</text><feedback format=\"html\"><text>"
            + xml(z.prawda ? z.zle : z.dobrze) + "</text></feedback></answer>\n  </question>\n";
    }
    return wynik;
}

// Triangle t's value in a matching, as the sheet lists it.
std::string wartosc_z_jednostka(const Zadanie& z, std::size_t t, const std::string& jednostka)
{
    // `pary[t]` is the index in `wartosci` of the value that belongs to triangle t, so `pary` must
    // be as long as the list of triangles and point inside `wartosci`.
    return z_jednostka(z.bok == 'P' ? "P" : "L", z.wartosci[static_cast<std::size_t>(z.pary[t])].wartosc, jednostka);
}

// A matching's question where the values are chosen from a list, not written
// as letters; with the wrong values where the format has them.
PytanieQuizu bez_liter(const PytanieQuizu& p, bool ze_zlymi)
{
    PytanieQuizu wynik = p;
    // Keeps what stands before the first colon and ends it with a full stop, so "X: a, b" becomes
    // "X.". A text without a colon is kept whole, as substr then runs to the end.
    wynik.tresc = p.tresc.substr(0, p.tresc.find(':')) + "."
        + (ze_zlymi ? std::string(" ") + tr_w(p.zadanie->jezyk, "Dwie wartości nie pasują do żadnego trójkąta.") : "");
    return wynik;
}

// The triangles as the sheet lists them, each with its value; the wrong values as answers of no triangle.
std::string dopasowanie_xml(const PytanieQuizu& p, const UkladStron& uklad)
{
    const Zadanie& z = *p.zadanie;
    // The line at index t must describe triangle t, as the loop below pairs it with that
    // triangle's value.
    const std::vector<std::string> wiersze = wiersze_wyborow(z, uklad.jednostka);
    std::string wynik = naglowek_xml("matching", p, tresc_html(bez_liter(p, true), ""), uklad.punkty)
        + "    <shuffleanswers>true</shuffleanswers>\n";
    for (std::size_t t = 0; t < z.trojkaty.size(); ++t)
        wynik += "    <subquestion format=\"html\"><text>" + xml(html(wiersze[t])) + "</text><answer><text>"
            + xml(wartosc_z_jednostka(z, t, uklad.jednostka)) + "</text></answer></subquestion>\n";
    // A value with a mistake's words is a wrong one. Moodle reads a subquestion with an empty text
    // as an extra answer in the list, which is what keeps the last pairs from being found by
    // elimination.
    for (const Wybor& w : z.wartosci)
        if (!w.blad.empty())
            wynik += "    <subquestion format=\"html\"><text></text><answer><text>"
                + xml(z_jednostka(z.bok == 'P' ? "P" : "L", w.wartosc, uklad.jednostka))
                + "</text></answer></subquestion>\n";
    return wynik + "  </question>\n";
}

// Chooses the question type by what the task holds. Statements and matchings leave first, having
// their own writers; then come choices, one typed value, and several values. pytania_gift tests in
// the same order, and a change to one belongs in the other.
std::string pytanie_xml(const PytanieQuizu& p, const UkladStron& uklad)
{
    const std::string zrodlo = "@@PLUGINFILE@@/" + p.plik;
    const Zadanie& z = *p.zadanie;
    const Jezyk j = z.jezyk;
    if (!z.stwierdzenia.empty())
        return prawda_falsz_xml(p, uklad);
    if (!z.trojkaty.empty())
        return dopasowanie_xml(p, uklad);
    std::string tresc = tresc_html(p, zrodlo);
    if (!z.wybory.empty()) {
        std::string wynik = naglowek_xml("multichoice", p, tresc, uklad.punkty)
            + "    <single>true</single>\n    <shuffleanswers>0</shuffleanswers>\n"
            + "    <answernumbering>ABCD</answernumbering>\n";
        for (std::size_t i = 0; i < z.wybory.size(); ++i) {
            // `dobra` is a signed index, so the counter is converted for the comparison; a
            // negative one would match no choice.
            const bool dobra = static_cast<int>(i) == z.dobra;
            wynik += odpowiedz_xml(dobra ? 100 : 0, z.wybory[i].wartosc,
                                   dobra ? tr_w(j, "Dobrze.") : html(z.wybory[i].blad), false);
        }
        return wynik + "  </question>\n";
    }
    if (p.wartosci.size() == 1) {
        const Odpowiedzi& o = p.wartosci.front();
        // The pupil types a bare number, since a unit typed after it would not match the stored
        // spellings. The unit is therefore told in the text, if there is one.
        const std::string jednostka = z_jednostka_po(o.nazwa, uklad.jednostka);
        if (!jednostka.empty())
            tresc += "<p>" + html(wynik_w(j, jednostka)) + "</p>";
        std::string wynik = naglowek_xml(o.liczbowa ? "numerical" : "shortanswer", p, tresc, uklad.punkty);
        // Letter case does not matter in a typed text. The element belongs to the shortanswer
        // type, so a numerical question goes without it.
        if (!o.liczbowa)
            wynik += "    <usecase>0</usecase>\n";
        return wynik + odpowiedzi_xml(o, kroki_html(p), j) + "  </question>\n";
    }
    // Two values: one question with an embedded answer for each.
    for (const Odpowiedzi& o : p.wartosci)
        tresc += "<p>" + html(o.nazwa) + " = " + cloze(o, kroki_w_wierszu(p), j)
            + html(z_jednostka_po(o.nazwa, uklad.jednostka)) + "</p>";
    // The answers are already inside `tresc`, so nothing stands between the header and the closing
    // tag. The header's general feedback shows the solution, also for numerical fields, which have
    // no catch-all answer.
    return naglowek_xml("cloze", p, tresc, uklad.punkty) + "  </question>\n";
}

// --- GIFT -----------------------------------------------------------------------

std::string odpowiedzi_gift(const Odpowiedzi& o, const std::string& rozwiazanie, Jezyk j)
{
    // The "#" after the brace makes the question numerical. A right 7.5 and a mistake 15 give
    // {#=7.5:0#Dobrze. =%0%15:0#... ####...}: the mistake is a listed answer worth nothing, so
    // that its words can be shown. The ":0" is added after w_gift, which would escape its colon.
    // There is no "*" here; the solution is in the general feedback after "####".
    std::string wynik = o.liczbowa ? "{#" : "{";
    for (std::size_t i = 0; i < o.zapisy.size(); ++i)
        for (const std::string& z : o.zapisy[i])
            wynik += std::string(i == 0 ? "=" : "=%0%") + w_gift(z) + (o.liczbowa ? ":0" : "") + "#"
                + w_gift(i == 0 ? tr_w(j, "Dobrze.") : html(o.uwagi[i - 1])) + " ";
    return wynik + "####" + w_gift(rozwiazanie) + "}";
}

// {T#wrong#right####solution}: Moodle's GIFT gives the first feedback to the wrong answer.
std::string prawda_falsz_gift(const PytanieQuizu& p, const std::string& zrodlo, const std::string& jednostka)
{
    std::string wynik;
    for (std::size_t i = 0; i < p.zadanie->stwierdzenia.size(); ++i) {
        const Zdanie z = zdanie(p, i, zrodlo, jednostka);
        wynik += "::" + w_gift(z.nazwa) + "::[html]" + w_gift(z.tresc) + "{" + (z.prawda ? "T" : "F") + "#"
            + w_gift(z.zle) + "#" + w_gift(z.dobrze) + "####" + w_gift(z.rozwiazanie) + "}\n\n";
    }
    return wynik;
}

// GIFT's matching has no answers of no triangle: the wrong values stay in the solution.
std::string dopasowanie_gift(const PytanieQuizu& p, const UkladStron& uklad)
{
    const Zadanie& z = *p.zadanie;
    const std::vector<std::string> wiersze = wiersze_wyborow(z, uklad.jednostka);
    std::string wynik = "::" + w_gift(p.nazwa) + "::[html]" + w_gift(tresc_html(bez_liter(p, false), "")) + "{";
    // Both sides are escaped before " -> " is put between them. The left one is HTML, the right
    // one plain text, as in the XML matching.
    for (std::size_t t = 0; t < z.trojkaty.size(); ++t)
        wynik += "=" + w_gift(html(wiersze[t])) + " -> " + w_gift(wartosc_z_jednostka(z, t, uklad.jednostka)) + " ";
    return wynik + "####" + w_gift(kroki_html(p)) + "}\n\n";
}

// May return several questions for one task: one for each statement, or one for each typed value.
// Each ends with an empty line, which GIFT needs to tell questions apart.
std::string pytania_gift(const PytanieQuizu& p, const UkladStron& uklad)
{
    const Zadanie& z = *p.zadanie;
    const Jezyk j = z.jezyk;
    // GIFT text has no place for an attached file, so the figure is written into the image's
    // address itself. The colon there and the "=" that may end the base64 text are escaped later,
    // when w_gift takes the whole question text.
    const std::string zrodlo = p.figura.empty() ? "" : "data:image/svg+xml;base64," + base64(p.figura);
    if (!z.stwierdzenia.empty())
        return prawda_falsz_gift(p, zrodlo, uklad.jednostka);
    if (!z.trojkaty.empty())
        return dopasowanie_gift(p, uklad);
    if (!z.wybory.empty()) {
        std::string wynik = "::" + w_gift(p.nazwa) + "::[html]" + w_gift(tresc_html(p, zrodlo)) + "{";
        for (std::size_t i = 0; i < z.wybory.size(); ++i) {
            const bool dobra = static_cast<int>(i) == z.dobra;
            // The sign is put outside w_gift because it is syntax: "=" marks the right choice and
            // "~" a wrong one. The words after "#" are the feedback for that choice.
            wynik += std::string(dobra ? "=" : "~") + w_gift(z.wybory[i].wartosc) + "#"
                + w_gift(dobra ? tr_w(j, "Dobrze.") : html(z.wybory[i].blad)) + " ";
        }
        return wynik + "####" + w_gift(kroki_html(p)) + "}\n\n";
    }
    // GIFT has no embedded answers: a question for each value asked.
    std::string wynik;
    for (const Odpowiedzi& o : p.wartosci) {
        // Fresh copies for each value, so that what is added for one does not show in the next.
        std::string nazwa = p.nazwa, tresc = tresc_html(p, zrodlo);
        if (p.wartosci.size() > 1) {
            // Tells the questions of one task apart in the bank: value P of "Trójkąty – A1 (nr
            // 57)" becomes "Trójkąty – A1 P (nr 57)".
            nazwa.insert(p.przed_numerem, " " + o.nazwa);
            tresc += "<p>" + html(wstaw(tr_w(j, "Podaj %s."), {o.nazwa})) + "</p>";
        }
        const std::string jednostka = z_jednostka_po(o.nazwa, uklad.jednostka);
        if (!jednostka.empty())
            tresc += "<p>" + html(wynik_w(j, jednostka)) + "</p>";
        wynik += "::" + w_gift(nazwa) + "::[html]" + w_gift(tresc) + odpowiedzi_gift(o, kroki_html(p), j) + "\n\n";
    }
    return wynik;
}

}  // namespace

const char* plik_quizu(FormatQuizu format)
{
    return format == FormatQuizu::moodle ? "arkusz.xml" : "arkusz.gift";
}

// Reads "12", "7.5", "3/4" or "7 1/2" into a reduced fraction. A sign, a unit, a decimal comma or
// a missing part makes it return false, and `wartosc` is then left as it was.
bool czytaj_wartosc(const std::string& tekst, WartoscKlucza& wartosc)
{
    // Digits only, at most 15 of them a number: every value of the catalogue's keys.
    const auto liczba = [](const std::string& t, std::int64_t& n) {
        // The length limit keeps std::stoll within its range, so it cannot throw; the digit test
        // turns away signs and spaces, which it would accept.
        if (t.empty() || t.size() > 15 || !std::all_of(t.begin(), t.end(), [](char c) { return c >= '0' && c <= '9'; }))
            return false;
        n = std::stoll(t);
        return true;
    };
    std::int64_t calosc = 0, licznik = 0, mianownik = 1;
    const std::size_t spacja = tekst.find(' '), kreska = tekst.find('/'), kropka = tekst.find('.');
    bool dobrze = true;
    if (kreska != std::string::npos) {
        // The numerator starts after the space if there is a whole part, otherwise at the
        // beginning.
        const std::size_t od = spacja == std::string::npos ? 0 : spacja + 1;
        dobrze = (spacja == std::string::npos || liczba(tekst.substr(0, spacja), calosc))
            && liczba(tekst.substr(od, kreska - od), licznik) && liczba(tekst.substr(kreska + 1), mianownik)
            && mianownik > 0;
    } else if (kropka != std::string::npos) {
        const std::string ulamek = tekst.substr(kropka + 1);
        // Digits are required on both sides of the point, and at most 9 after it, so the
        // denominator built below is at most 1000000000. For "7.05" the parts are 7, 5 and 100.
        dobrze = liczba(tekst.substr(0, kropka), calosc) && liczba(ulamek, licznik) && ulamek.size() < 10;
        for (std::size_t i = 0; dobrze && i < ulamek.size(); ++i)
            mianownik *= 10;
    } else {
        dobrze = liczba(tekst, calosc);
    }
    if (!dobrze)
        return false;
    // One formula serves all the forms: 7 1/2 gives 1 + 7 * 2 = 15 over 2, and 7.05 gives 705/100,
    // reduced below to 141/20. Zero becomes 0/1, as gcd(0, m) is m.
    licznik += calosc * mianownik;
    const std::int64_t d = std::gcd(licznik, mianownik);
    wartosc = {licznik / d, mianownik / d};
    return true;
}

// Writes a fraction as an exact decimal, or returns an empty text if it has no finite one. It
// expects a numerator that is not negative and a positive denominator; a zero one would never
// leave the division loop below.
std::string dziesietnie(const WartoscKlucza& w)
{
    std::int64_t mianownik = w.mianownik, potega = 1;
    int cyfr = 0;
    for (const int p : {2, 5})
        while (mianownik % p == 0)
            mianownik /= p;
    // Has to come before the search for a power of ten: if the denominator has a factor other than
    // 2 and 5, no power of ten is divisible by it.
    if (mianownik != 1)
        return "";
    while (potega % w.mianownik != 0) {
        potega *= 10;
        ++cyfr;
    }
    const std::string calosc = std::to_string(w.licznik / w.mianownik);
    if (cyfr == 0)
        return calosc;
    // For 141/20 the power is 100 with 2 digits, and the remainder 1 times 100/20 gives "5".
    std::string reszta = std::to_string(w.licznik % w.mianownik * (potega / w.mianownik));
    // Puts back the leading zeros that the number lost: "5" becomes "05", and the result is
    // "7.05", not "7.5". The remainder is below the power of ten, so it has at most `cyfr` digits
    // and the subtraction cannot wrap.
    reszta.insert(0, static_cast<std::size_t>(cyfr) - reszta.size(), '0');
    return calosc + "." + reszta;
}

// Lists the forms in which a text answer is accepted, the reduced fraction first. "7 1/2" gives "7
// 1/2", "15/2", "7.5" and "7,5"; "3/4" gives "3/4", "0.75" and "0,75"; "1/3" stays alone. A text
// that is not a number is returned unchanged as its single spelling.
std::vector<std::string> zapisy_wartosci(const std::string& tekst)
{
    WartoscKlucza w;
    if (!czytaj_wartosc(tekst, w))
        return {tekst};
    const std::string dziesietna = dziesietnie(w);
    // A fraction that reduces to a whole number ends here too: "6/3" gives just "2".
    if (w.mianownik == 1 || tekst.find('/') == std::string::npos)
        return {dziesietna};
    const std::int64_t calosc = w.licznik / w.mianownik, reszta = w.licznik % w.mianownik;
    const std::string ulamek = std::to_string(reszta) + "/" + std::to_string(w.mianownik);
    std::vector<std::string> wynik = {calosc == 0 ? ulamek : std::to_string(calosc) + " " + ulamek};
    if (calosc != 0)
        wynik.push_back(std::to_string(w.licznik) + "/" + std::to_string(w.mianownik));
    if (!dziesietna.empty()) {
        wynik.push_back(dziesietna);
        std::string z_przecinkiem = dziesietna;
        std::replace(z_przecinkiem.begin(), z_przecinkiem.end(), '.', ',');
        wynik.push_back(z_przecinkiem);
    }
    return wynik;
}

std::string base64(const std::string& bajty)
{
    static const char ZNAKI[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string wynik;
    for (std::size_t i = 0; i < bajty.size(); i += 3) {
        // The cast to unsigned char matters: where char is signed, a byte above 127 would be
        // negative and spoil the bits of the whole group. Three bytes make 24 bits, written as
        // four signs of 6; a lone "A" gives "QQ==".
        std::uint32_t n = static_cast<unsigned char>(bajty[i]) << 16;
        if (i + 1 < bajty.size())
            n |= static_cast<unsigned char>(bajty[i + 1]) << 8;
        if (i + 2 < bajty.size())
            n |= static_cast<unsigned char>(bajty[i + 2]);
        wynik += ZNAKI[(n >> 18) & 63];
        wynik += ZNAKI[(n >> 12) & 63];
        wynik += i + 1 < bajty.size() ? ZNAKI[(n >> 6) & 63] : '=';
        wynik += i + 2 < bajty.size() ? ZNAKI[n & 63] : '=';
    }
    return wynik;
}

// For one piece of text, before GIFT's own marks are put around it, and once only: a second pass
// would escape the backslashes of the first.
std::string w_gift(const std::string& tekst)
{
    std::string wynik;
    for (char c : tekst) {
        if (c == '~' || c == '=' || c == '#' || c == '{' || c == '}' || c == ':' || c == '\\')
            wynik += '\\';
        // A line break would end the question's paragraph.
        wynik += c == '\n' ? ' ' : c;
    }
    return wynik;
}

// Moodle puts questions into the category named last before them, so a category entry is written
// where the group's letter changes. `grupa` starts at 0, which makes the first question open one;
// a group without tasks gets none.
std::string quiz_moodle(const Arkusz& arkusz, const UkladStron& uklad,
                        const std::vector<std::vector<std::string>>& figury)
{
    std::string wynik = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<quiz>\n";
    char grupa = 0;
    for (const PytanieQuizu& p : pytania(arkusz, figury)) {
        const char litera = p.plik.front();
        if (litera != grupa)
            wynik += "  <question type=\"category\">\n    <category><text>"
                + xml(kategoria(arkusz.tytul, litera, arkusz.jezyk)) + "</text></category>\n  </question>\n";
        grupa = litera;
        wynik += pytanie_xml(p, uklad);
    }
    return wynik + "</quiz>\n";
}

// The title goes through w_gift, which turns line breaks into spaces, so it cannot run out of the
// comment line at the top. Categories work as in quiz_moodle, each followed by an empty line as
// GIFT's paragraphs require.
std::string quiz_gift(const Arkusz& arkusz, const UkladStron& uklad,
                      const std::vector<std::vector<std::string>>& figury)
{
    std::string wynik = "// " + w_gift(arkusz.tytul) + " " + MYSLNIK + " "
        + wstaw(tr_w(arkusz.jezyk, "ziarno %s"), {std::to_string(arkusz.ziarno)}) + "\n\n";
    char grupa = 0;
    for (const PytanieQuizu& p : pytania(arkusz, figury)) {
        const char litera = p.plik.front();
        if (litera != grupa)
            wynik += "$CATEGORY: " + kategoria(arkusz.tytul, litera, arkusz.jezyk) + "\n\n";
        grupa = litera;
        wynik += pytania_gift(p, uklad);
    }
    return wynik;
}
