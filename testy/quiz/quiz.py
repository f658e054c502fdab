#!/usr/bin/env python3
"""arkusz --format moodle|gift against the PDF's own key, and the files against their readers.

For many seeds and options the real program writes the PDF's key (--klucz, read back
with pdftotext), the Moodle XML quiz and the GIFT quiz; every question's right answer
must be the key's. The Moodle XML is read with python's XML reader against the rules of
Moodle's importer; the GIFT with the npm parser gift-pegjs (TROJKATY_NODE_MODULES names
the node_modules folder it is in; its checks are skipped, saying so, where node or the
package is missing).

Usage: quiz.py PROGRAM SOURCE_DIR
"""
import base64
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile
import unittest
import xml.etree.ElementTree as ET
from fractions import Fraction

PROGRAM = ""
DANE = ""
MODULY = os.environ.get("TROJKATY_NODE_MODULES", "")
# The key's lines of a closed task's wrong choices: {(group, task): {letter: (value, words)}}, of the last key read.
BLEDNE = {}

# The sheet's own words each language writes them in, for reading its key and quizzes.
SLOWA = {
    "pl": {"tytul": "Trójkąty", "grupa": "Grupa", "rozwiazania": "rozwiązania", "nr": "nr",
           "rozwiazanie": "Rozwiązanie:", "zdanie": "zdanie", "prawda": "P", "blad": "Błąd: "},
    "en": {"tytul": "Triangles", "grupa": "Group", "rozwiazania": "solutions", "nr": "no.",
           "rozwiazanie": "Solution:", "zdanie": "statement", "prawda": "T", "blad": "The mistake: "},
}


def jezyk(argumenty):
    return argumenty[argumenty.index("--jezyk") + 1] if "--jezyk" in argumenty else "pl"


TYPY_MOODLE = {"category", "multichoice", "truefalse", "shortanswer", "numerical", "cloze", "matching"}

# Seeds and options: open and closed tasks, every kind, groups, level 1, fractions.
PRZYPADKI = [
    (ziarno, opcje)
    for opcje in (
        [],
        ["--zamkniete"],
        ["--grupy", "3", "--liczba", "9"],
        ["--poziom", "1", "--zamkniete", "--grupy", "2"],
        ["--zadania", "wysokosci,wysokosc-z-pola,podstawa-z-pola,pole", "--grupy", "4", "--liczba", "4"],
        ["--zadania", "boki,trapez,rownoleglobok,pitagoras", "--zamkniete", "--grupy", "2", "--poziom", "2"],
        # The teacher's triangles, and some left out: the quiz takes the sheet's.
        ["--numery", "6,57,100,13,300,500", "--grupy", "3", "--zamkniete"],
        ["--bez", "5,17,57", "--liczba", "5", "--poziom", "1", "--grupy", "2"],
        # The exam's closed kinds beside an open one, on every level.
        ["--zadania", "prawda-falsz,dopasowanie,pole", "--grupy", "2", "--liczba", "3"],
        ["--zadania", "dopasowanie,prawda-falsz", "--poziom", "1", "--liczba", "4"],
        ["--zadania", "prawda-falsz,dopasowanie", "--poziom", "3", "--grupy", "3", "--liczba", "2", "--zamkniete"],
    )
    for ziarno in (0, 7, 123, 2024)
]


def polskie_teksty(po):
    """The sheet's texts (arkusz/) the English catalogue translates, as patterns of their words:
    the pieces between the placeholders that the English text does not share."""
    wpisy, wpis = [], {}
    for wiersz in open(po, encoding="utf-8").read().splitlines() + [""]:
        if not wiersz.strip():
            if wpis.get("msgid") and "arkusz/" in wpis.get("#:", ""):
                wpisy.append(wpis)
            wpis, klucz = {}, None
        elif wiersz.startswith("#:"):
            wpis["#:"] = wpis.get("#:", "") + wiersz
        elif wiersz.startswith('"') and klucz:
            wpis[klucz] += json.loads(wiersz)
        elif re.match(r"(msgid|msgstr|msgid_plural|msgstr\[\d\]) ", wiersz):
            klucz, tekst = wiersz.split(" ", 1)
            wpis[klucz] = json.loads(tekst)
    wzory = []
    for w in wpisy:
        angielski = w.get("msgstr", "") + w.get("msgstr[0]", "") + w.get("msgstr[1]", "")
        for kawalek in re.split(r"%(?:\d\$)?s", w["msgid"]):
            kawalek = " ".join(kawalek.split())
            if len(kawalek.strip(" .,:()–=/")) >= 2 and kawalek not in angielski:
                # Not an option's name in the key's command line (--ziarno).
                wzory.append(re.compile(r"(?<![\w-])" + re.escape(kawalek) + r"(?!\w)"))
    return wzory


POLSKIE_TEKSTY = []


def wartosc(tekst):
    """The key's "13", "84.5", "3/5", "24 3/13", and a pupil's "9,6"."""
    tekst = tekst.strip().replace(",", ".")
    m = re.fullmatch(r"(\d+) (\d+)/(\d+)", tekst)
    if m:
        return int(m[1]) + Fraction(int(m[2]), int(m[3]))
    return Fraction(tekst)


def uruchom(katalog, *argumenty):
    return subprocess.run([PROGRAM, "arkusz", "--dane", DANE, *argumenty], cwd=katalog, capture_output=True,
                          text=True, timeout=120)


def klucz(katalog, argumenty):
    """{(group letter, task number): (triangle numbers "57" or "33, 31, 32", {name: value} or
    (letter, name, value) or "PFFP" or ("dopasowanie", [each triangle's value]))}."""
    wynik = uruchom(katalog, *argumenty, "-o", "a.pdf", "--klucz", "k.pdf")
    assert wynik.returncode == 0, wynik.stderr
    tekst = subprocess.run(["pdftotext", os.path.join(katalog, "k.pdf"), "-"], capture_output=True, text=True,
                           check=True).stdout
    zadania = {}
    grupa = None
    ostatnie = None
    slowa = SLOWA[jezyk(argumenty)]
    for wiersz in tekst.splitlines():
        m = re.fullmatch(r"([A-D])\. (.*) – (.*)", wiersz.strip())
        if m and ostatnie is not None:
            BLEDNE.setdefault(ostatnie, {})[m[1]] = (m[2], m[3])
            continue
        m = re.fullmatch(slowa["grupa"] + r" ([A-D]) – " + slowa["rozwiazania"], wiersz.strip())
        if m:
            grupa = m[1]
            continue
        m = re.fullmatch(r"(I|II|III) \(" + re.escape(slowa["nr"]) + r" \d+\): .* = (.*) – [A-E]", wiersz.strip())
        if m and ostatnie is not None:
            zadania[ostatnie][1][1].append(m[2])
            continue
        m = re.fullmatch(r"(\d+)\. .* \(" + re.escape(slowa["nr"]) + r" ([\d, ]+)\): (.*)", wiersz.strip())
        if m and grupa:
            odpowiedz = m[3]
            zamknieta = re.fullmatch(r"([A-D]): (\w+) = (.*)", odpowiedz)
            litery = "[" + slowa["prawda"] + "F]"
            if re.fullmatch(litery + "(, " + litery + ")*", odpowiedz):
                # P for a true statement, F for a false one, whatever the language's letters.
                wart = "".join("P" if x == slowa["prawda"] else "F" for x in odpowiedz.split(", "))
            elif odpowiedz.startswith("I – "):
                wart = ("dopasowanie", [])
            elif zamknieta:
                wart = (zamknieta[1], zamknieta[2], zamknieta[3])
            else:
                wart = dict(para.split(" = ") for para in odpowiedz.split(", "))
            zadania[(grupa, int(m[1]))] = (m[2], wart)
            ostatnie = (grupa, int(m[1]))
            BLEDNE.pop(ostatnie, None)
    assert zadania, tekst
    return zadania


def nazwa_zadania(nazwa, tytul, slowa=SLOWA["pl"]):
    """Group, task, the value or "zdanie N" a question of a task is about (or None), the triangles' numbers."""
    m = re.fullmatch(re.escape(tytul) + r" – ([A-D])(\d+)(?: (\w+|" + slowa["zdanie"] + r" \d))? \("
                     + re.escape(slowa["nr"]) + r" (\d+(?:, \d+)*)\)", nazwa)
    assert m, nazwa
    return m[1], int(m[2]), m[3], m[4]


class Quiz(unittest.TestCase):
    def setUp(self):
        self.katalog = tempfile.mkdtemp(prefix="trojkaty-quiz-")
        self.addCleanup(shutil.rmtree, self.katalog)

    def quiz(self, format_, argumenty):
        wynik = uruchom(self.katalog, *argumenty, "--format", format_)
        self.assertEqual(wynik.returncode, 0, wynik.stderr)
        plik = "arkusz.xml" if format_ == "moodle" else "arkusz.gift"
        self.assertEqual(wynik.stdout, plik + "\n")
        with open(os.path.join(self.katalog, plik), encoding="utf-8") as f:
            return f.read()

    # --- Moodle XML -------------------------------------------------------

    def pytania_moodle(self, tekst, tytul, grup, slowa=SLOWA["pl"]):
        """The importer's rules; returns {(group, task, name or None): question element}."""
        korzen = ET.fromstring(tekst.encode("utf-8"))
        self.assertEqual(korzen.tag, "quiz")
        pytania, nazwy, kategorie = {}, set(), []
        for p in korzen:
            typ = p.get("type")
            self.assertIn(typ, TYPY_MOODLE)
            if typ == "category":
                kategorie.append(p.findtext("category/text"))
                continue
            nazwa = p.findtext("name/text")
            self.assertNotIn(nazwa, nazwy)
            nazwy.add(nazwa)
            grupa, numer, zdanie, _ = nazwa_zadania(nazwa, tytul, slowa)
            self.assertEqual(kategorie[-1], "$course$/" + tytul.replace("/", "//") + "/" + slowa["grupa"] + " " + grupa)
            # A matching lists its triangles' sides: no figure.
            if typ != "matching":
                self.pliki_pytania(p)
            odpowiedzi = p.findall("answer")
            if typ == "truefalse":
                self.assertEqual(sorted(a.findtext("text") for a in odpowiedzi), ["false", "true"])
                self.assertEqual(sorted(a.get("fraction") for a in odpowiedzi), ["0", "100"])
                for a in odpowiedzi:
                    self.assertTrue(a.findtext("feedback/text").strip(), nazwa)
                pytania.setdefault((grupa, numer), {})[zdanie] = p
                continue
            if typ == "matching":
                pary = [(sq.findtext("text"), sq.findtext("answer/text")) for sq in p.findall("subquestion")]
                self.assertGreaterEqual(len([t for t, _ in pary if t]), 3, nazwa)
                self.assertEqual(len({a for _, a in pary}), len(pary), nazwa)
                self.assertIn(p.findtext("shuffleanswers"), ("true", "1"))
            if typ == "multichoice":
                self.assertEqual(p.findtext("single"), "true")
                self.assertEqual([a.get("fraction") for a in odpowiedzi].count("100"), 1, nazwa)
                for a in odpowiedzi:
                    self.assertIn(a.get("fraction"), ("0", "100"))
                    if a.get("fraction") == "0":
                        self.assertTrue(a.findtext("feedback/text").strip(), nazwa)
            elif typ in ("numerical", "shortanswer"):
                self.assertGreaterEqual([a.get("fraction") for a in odpowiedzi].count("100"), 1, nazwa)
                for a in odpowiedzi:
                    self.assertTrue(a.findtext("feedback/text").strip(), nazwa)
                    if typ == "numerical":
                        self.assertEqual(a.findtext("tolerance"), "0")
                self.assertEqual(odpowiedzi[-1].findtext("text"), "*")
                self.assertIn(slowa["rozwiazanie"], odpowiedzi[-1].findtext("feedback/text"))
            pytania[(grupa, numer)] = p
        self.assertEqual(len(kategorie), grup)
        return pytania

    def pliki_pytania(self, p):
        tresc = p.find("questiontext")
        pliki = {f.get("name"): f for f in tresc.findall("file")}
        odwolania = re.findall(r'@@PLUGINFILE@@/([^"]+)"', tresc.findtext("text"))
        self.assertTrue(odwolania)
        for nazwa in odwolania:
            self.assertIn(nazwa, pliki)
            self.assertEqual(pliki[nazwa].get("encoding"), "base64")
            svg = base64.b64decode(pliki[nazwa].text, validate=True)
            self.assertEqual(ET.fromstring(svg).tag, "{http://www.w3.org/2000/svg}svg")

    def sprawdz_moodle(self, pytania, zadania, slowa=SLOWA["pl"]):
        self.assertEqual(len(pytania), len(zadania))
        for (grupa, numer), (trojkat, odp) in zadania.items():
            p = pytania[(grupa, numer)]
            if isinstance(odp, str):
                # One true/false question a statement, in the key's order, the wrong answer's feedback naming the mistake.
                self.assertEqual(sorted(p), [slowa["zdanie"] + " %d" % (i + 1) for i in range(len(odp))])
                for i, werdykt in enumerate(odp):
                    q = p[slowa["zdanie"] + " %d" % (i + 1)]
                    self.assertEqual(q.get("type"), "truefalse")
                    self.assertEqual(nazwa_zadania(q.findtext("name/text"), slowa["tytul"], slowa)[3], trojkat)
                    dobra = [a.findtext("text") for a in q.findall("answer") if a.get("fraction") == "100"]
                    self.assertEqual(dobra, ["true" if werdykt == "P" else "false"])
                    if werdykt == "F":
                        zla = [a for a in q.findall("answer") if a.get("fraction") == "0"][0]
                        self.assertIn(slowa["blad"], zla.findtext("feedback/text"))
                continue
            self.assertEqual(nazwa_zadania(p.findtext("name/text"), slowa["tytul"], slowa)[3], trojkat)
            typ = p.get("type")
            if isinstance(odp, tuple) and odp[0] == "dopasowanie":
                self.assertEqual(typ, "matching")
                pary = [sq.findtext("answer/text") for sq in p.findall("subquestion") if sq.findtext("text")]
                self.assertEqual(pary, odp[1])
            elif isinstance(odp, tuple):
                self.assertEqual(typ, "multichoice")
                odpowiedzi = p.findall("answer")
                dobra = [i for i, a in enumerate(odpowiedzi) if a.get("fraction") == "100"][0]
                self.assertEqual("ABCD"[dobra], odp[0])
                self.assertEqual(odpowiedzi[dobra].findtext("text"), odp[2])
                # Every wrong choice with the key's value and words, in the key's order.
                zle = {"ABCD"[i]: (a.findtext("text"), a.findtext("feedback/text"))
                       for i, a in enumerate(odpowiedzi) if i != dobra}
                self.assertEqual(zle, BLEDNE[(grupa, numer)])
            elif typ == "cloze":
                tekst = p.findtext("questiontext/text")
                osadzone = dict(re.findall(r"<p>(\w+) = \{1:\w+:=((?:[^:#~\\]|\\.)+)", tekst))
                self.assertEqual({k: wartosc(re.sub(r"\\(.)", r"\1", v)) for k, v in osadzone.items()},
                                 {k: wartosc(v) for k, v in odp.items()})
            else:
                self.assertEqual(len(odp), 1)
                dobre = [a.findtext("text") for a in p.findall("answer") if a.get("fraction") == "100"]
                oczekiwana = next(iter(odp.values()))
                self.assertTrue(all(wartosc(d) == wartosc(oczekiwana) for d in dobre), (dobre, oczekiwana))
                if typ == "shortanswer":
                    self.assertIn(oczekiwana, dobre)
                else:
                    self.assertNotIn("/", oczekiwana)

    def test_moodle_ma_odpowiedzi_klucza_i_zasady_importu(self):
        for ziarno, opcje in PRZYPADKI:
            with self.subTest(ziarno=ziarno, opcje=opcje):
                argumenty = [*opcje, "--ziarno", str(ziarno)]
                zadania = klucz(self.katalog, argumenty)
                grup = int(opcje[opcje.index("--grupy") + 1]) if "--grupy" in opcje else 1
                pytania = self.pytania_moodle(self.quiz("moodle", argumenty), "Trójkąty", grup)
                self.sprawdz_moodle(pytania, zadania)

    # --- GIFT -----------------------------------------------------------------

    def gift(self, tekst):
        if not shutil.which("node") or not os.path.isdir(os.path.join(MODULY, "gift-pegjs")):
            self.skipTest("gift-pegjs not installed (npm install --prefix build/npm gift-pegjs@1; "
                          "TROJKATY_NODE_MODULES=build/npm/node_modules)")
        wynik = subprocess.run(
            ["node", "-e", "const fs=require('fs');"
             "process.stdout.write(JSON.stringify(require('gift-pegjs').parse(fs.readFileSync(0,'utf8'))))"],
            input=tekst, capture_output=True, text=True, env={**os.environ, "NODE_PATH": MODULY})
        self.assertEqual(wynik.returncode, 0, wynik.stderr[-2000:])
        return json.loads(wynik.stdout)

    def sprawdz_gift(self, pytania, zadania, tytul="Trójkąty", slowa=SLOWA["pl"]):
        dobre, nazwy = {}, set()
        for p in pytania:
            if p["type"] == "Category":
                continue
            self.assertNotIn(p["title"], nazwy)
            nazwy.add(p["title"])
            grupa, numer, wart, trojkat = nazwa_zadania(p["title"], tytul, slowa)
            self.assertIn(slowa["rozwiazanie"], p["globalFeedback"]["text"])
            if p["type"] == "Matching":
                pary = p["matchPairs"]
                self.assertGreaterEqual(len(pary), 3)
                self.assertEqual(len({q["subanswer"] for q in pary}), len(pary))
                dobre[(grupa, numer)] = (trojkat, ("dopasowanie", [q["subanswer"] for q in pary]))
                continue
            self.assertIn('src="data:image/svg+xml;base64,', p["stem"]["text"])
            obraz = re.search(r'base64,([^"]+)"', p["stem"]["text"])[1]
            self.assertEqual(ET.fromstring(base64.b64decode(obraz, validate=True)).tag,
                             "{http://www.w3.org/2000/svg}svg")
            if p["type"] == "TF":
                # Moodle gives the first feedback to the wrong answer: for a false statement, its mistake.
                self.assertTrue(p["trueFeedback"]["text"].strip() and p["falseFeedback"]["text"].strip())
                if not p["isTrue"]:
                    self.assertIn(slowa["blad"], p["trueFeedback"]["text"])
                zdania = dobre.setdefault((grupa, numer), (trojkat, {}))[1]
                zdania[wart] = "P" if p["isTrue"] else "F"
                continue
            for c in p["choices"]:
                self.assertTrue(c["feedback"] and c["feedback"]["text"].strip(), p["title"])
            if p["type"] == "MC":
                prawdziwe = [i for i, c in enumerate(p["choices"]) if c["isCorrect"]]
                self.assertEqual(len(prawdziwe), 1)
                dobre[(grupa, numer)] = (trojkat, ("ABCD"[prawdziwe[0]], p["choices"][prawdziwe[0]]["text"]["text"]))
                continue
            self.assertIn(p["type"], ("Numerical", "Short"))
            prawe = [c for c in p["choices"] if c["weight"] is None]
            wartosci = {wartosc(str(c["text"]["number"]) if p["type"] == "Numerical" else c["text"]["text"])
                        for c in prawe}
            self.assertEqual(len(wartosci), 1, p["title"])
            dobre.setdefault((grupa, numer), (trojkat, {}))[1][wart] = wartosci.pop()
        self.assertEqual(set(dobre), set(zadania))
        for k, (trojkat, odp) in zadania.items():
            self.assertEqual(dobre[k][0], trojkat)
            if isinstance(odp, str):
                self.assertEqual("".join(dobre[k][1][slowa["zdanie"] + " %d" % (i + 1)] for i in range(len(odp))), odp)
            elif isinstance(odp, tuple) and odp[0] == "dopasowanie":
                self.assertEqual(dobre[k][1], odp)
            elif isinstance(odp, tuple):
                self.assertEqual(dobre[k][1], (odp[0], odp[2]))
            else:
                quiz = dobre[k][1]
                if None in quiz:
                    self.assertEqual(len(odp), 1)
                    quiz = {next(iter(odp)): quiz[None]}
                self.assertEqual(quiz, {n: wartosc(v) for n, v in odp.items()})

    def test_gift_czyta_gift_pegjs_z_odpowiedziami_klucza(self):
        for ziarno, opcje in PRZYPADKI:
            with self.subTest(ziarno=ziarno, opcje=opcje):
                argumenty = [*opcje, "--ziarno", str(ziarno)]
                pytania = self.gift(self.quiz("gift", argumenty))
                self.sprawdz_gift(pytania, klucz(self.katalog, argumenty))

    # --- English ----------------------------------------------------------------

    def test_po_angielsku_quizy_maja_odpowiedzi_klucza_i_nic_po_polsku(self):
        """--jezyk en: the key read back in English words gives every quiz's answers, and nothing
        of the sheet's own is left in Polish: no Polish letter, no text the catalogue translates."""
        slowa = SLOWA["en"]
        for opcje in (["--grupy", "2", "--liczba", "9"], ["--zamkniete", "--grupy", "2", "--liczba", "9"],
                      ["--zadania", "wysokosci,wysokosc-z-pola,podstawa-z-pola,pitagoras,trapez"],
                      # The exam's kinds: statements, T / F, the matching's lists, the key's lines.
                      ["--zadania", "prawda-falsz,dopasowanie,pole", "--grupy", "2", "--liczba", "6"]):
            with self.subTest(opcje=opcje):
                argumenty = [*opcje, "--ziarno", "7", "--jezyk", "en"]
                zadania = klucz(self.katalog, argumenty)
                grup = int(opcje[opcje.index("--grupy") + 1]) if "--grupy" in opcje else 1
                moodle = self.quiz("moodle", argumenty)
                self.sprawdz_moodle(self.pytania_moodle(moodle, slowa["tytul"], grup, slowa), zadania, slowa)
                gift = self.quiz("gift", argumenty)
                self.sprawdz_gift(self.gift(gift), zadania, slowa["tytul"], slowa)
                teksty = {"moodle": moodle, "gift": gift}
                for pdf in ("a.pdf", "k.pdf"):
                    teksty[pdf] = subprocess.run(["pdftotext", os.path.join(self.katalog, pdf), "-"],
                                                 capture_output=True, text=True, check=True).stdout
                oczekiwane = {
                    "a.pdf": ["Triangles", "Group", "Name:", "Class:", "Date:", "Points:", "Task 1.", "(1 point)",
                              "The length of side b is" if "--zamkniete" in opcje else "Calculate the"],
                    "k.pdf": ["Answers", "Triangles – seed 7", "Group A – solutions", "No.", "Answer", "Points",
                              "--jezyk en"],
                    "moodle": ["$course$/Triangles/Group A", "Solution:", "Figure for task Triangles – A1 (no. "],
                    "gift": ["// Triangles – seed 7", "$CATEGORY: $course$/Triangles/Group A", "Solution\\:",
                             "Correct."],
                }
                if "prawda-falsz,dopasowanie,pole" in opcje:
                    oczekiwane["a.pdf"] += ["Decide whether each statement is true or false. Choose T",
                                            "Triangle ABC is", "T / F", "Match each triangle ABC with its",
                                            "Two of the values match no triangle."]
                    oczekiwane["k.pdf"] += ["True or false (no.", "Matching (no."]
                    oczekiwane["moodle"] += ["A1 statement 1 (no.", "The statement is"]
                    oczekiwane["gift"] += ["A1 statement 1 (no.", "The statement is"]
                for plik, tekst in teksty.items():
                    plaski = " ".join(tekst.split())
                    for fraza in oczekiwane[plik]:
                        self.assertIn(fraza, plaski, plik)
                    self.assertEqual(re.findall("[ąćęłńóśźżĄĆĘŁŃÓŚŹŻ]", tekst), [], plik)
                    # The key's command line names the kinds as typed (--zadania ...,pole).
                    plaski = re.sub(r"trojkaty arkusz .*?--ziarno \d+", "", plaski)
                    for polski in POLSKIE_TEKSTY:
                        self.assertIsNone(re.search(polski, plaski), (plik, polski.pattern))
        jednostka = self.quiz("gift", ["--jezyk", "en", "--jednostka", "cm", "--zadania", "wysokosci,pole"])
        self.assertIn("<p>Give hb.</p><p>Give the result in cm, without the unit.</p>", jednostka)
        self.assertIn("<p>Give the result in cm², without the unit.</p>", jednostka)

    # --- Titles, options, bad input -------------------------------------------

    def test_tytul_ze_znakami_formatow_zapisany_z_ucieczka(self):
        tytul = 'Próba {x} ~ = # : \\ <b>&amp; "a" \'b\' /c'
        argumenty = ["--tytul", tytul, "--zamkniete", "--grupy", "2", "--liczba", "3"]
        pytania = self.pytania_moodle(self.quiz("moodle", argumenty), tytul, 2)
        self.assertEqual(len(pytania), 6)
        for p in self.gift(self.quiz("gift", argumenty)):
            if p["type"] == "Category":
                self.assertIn(p["title"], ("$course$/" + tytul.replace("/", "//") + "/Grupa A",
                                           "$course$/" + tytul.replace("/", "//") + "/Grupa B"))
            else:
                nazwa_zadania(p["title"], tytul)

    def test_punkty_i_jednostka_w_moodle(self):
        tekst = self.quiz("moodle", ["--punkty", "3", "--jednostka", "cm", "--zadania", "obwod,pole,boki"])
        korzen = ET.fromstring(tekst.encode("utf-8"))
        pytania = [p for p in korzen if p.get("type") != "category"]
        self.assertTrue(all(p.findtext("defaultgrade") == "3" for p in pytania))
        self.assertIn("Wynik podaj w cm², bez jednostki.", pytania[1].findtext("questiontext/text"))
        self.assertIn("} cm</p>", pytania[2].findtext("questiontext/text"))

    def test_zly_format_lub_opcja_bez_znaczenia(self):
        przypadki = [
            (["--format", "xml"], "Nieznany format arkusza \"xml\""),
            (["--format", "gift", "--miejsce", "20"], "Opcja --miejsce nie ma znaczenia w formacie gift"),
            (["--klucz", "k.pdf", "--format", "moodle"], "Opcja --klucz nie ma znaczenia w formacie moodle"),
            (["--format", "gift", "--punkty", "2"], "Opcja --punkty nie ma znaczenia w formacie gift"),
            (["--format", "moodle", "--format", "gift"], "--format"),
            # A quiz has no key to hand out and each pupil takes it alone; the
            # class list is not read first (7b.txt is not there).
            (["--format", "moodle", "--klucz-w-arkuszu"], "Opcja --klucz-w-arkuszu nie ma znaczenia w formacie moodle"),
            (["--uczniowie", "7b.txt", "--format", "gift"], "Opcja --uczniowie nie ma znaczenia w formacie gift"),
            (["--jezyk", "de", "--format", "gift"], "Nieznany jezyk \"de\" (pl, en)"),
            (["--jezyk", "EN"], "Nieznany jezyk \"EN\" (pl, en)"),
        ]
        for argumenty, poczatek in przypadki:
            with self.subTest(argumenty=argumenty):
                wynik = uruchom(self.katalog, *argumenty)
                self.assertEqual(wynik.returncode, 2)
                self.assertEqual(wynik.stdout, "")
                self.assertEqual(len(wynik.stderr.splitlines()), 1, wynik.stderr)
                self.assertIn(poczatek, wynik.stderr)
                self.assertEqual(os.listdir(self.katalog), [])

    def test_o_i_pdf_domyslnie(self):
        # The quiz alone, never the PDF's key beside it.
        wynik = uruchom(self.katalog, "--format", "gift", "-o", "q.txt", "--liczba", "2")
        self.assertEqual((wynik.returncode, wynik.stdout), (0, "q.txt\n"), wynik.stderr)
        self.assertEqual(os.listdir(self.katalog), ["q.txt"])
        wynik = uruchom(self.katalog, "--format", "pdf", "--liczba", "2")
        self.assertEqual((wynik.returncode, wynik.stdout), (0, "arkusz.pdf\narkusz-klucz.pdf\n"), wynik.stderr)
        self.assertEqual(sorted(os.listdir(self.katalog)), ["arkusz-klucz.pdf", "arkusz.pdf", "q.txt"])


if __name__ == "__main__":
    PROGRAM, zrodla = sys.argv[1], sys.argv[2]
    DANE = os.path.join(zrodla, "Dane")
    POLSKIE_TEKSTY = polskie_teksty(os.path.join(zrodla, "po", "en.po"))
    # narzedzia/testuj.sh's install, else one of one's own in build/npm.
    for folder in (MODULY, os.path.join(zrodla, "build/testuj/npm/node_modules"),
                   os.path.join(zrodla, "build/npm/node_modules")):
        if folder and os.path.isdir(os.path.join(folder, "gift-pegjs")):
            MODULY = folder
            break
    unittest.main(argv=sys.argv[:1], verbosity=2)
