#!/usr/bin/python3
"""The page in a real browser (Debian chromium, headless, JavaScript off):
filter, page through, jump to a number, open a triangle, download its files
and a worksheet, and compare them with what the command line writes; the
pages on a 390 px phone and printed, and axe-core's WCAG 2.1 A and AA rules.

Usage: przegladarka.py PROGRAM SOURCES [SCREENSHOTS_FOLDER]
Exits 0 when every check holds, 1 on the first that fails, 77 (skipped) when
chromium, chromedriver or selenium are missing.
"""
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time
import unittest

try:
    from selenium import webdriver
    from selenium.webdriver.support.ui import Select, WebDriverWait
    from selenium.webdriver.chrome.service import Service
    from selenium.webdriver.common.by import By
    from selenium.common.exceptions import WebDriverException
except ImportError:
    print("selenium not installed (python3-selenium): the browser test is skipped")
    sys.exit(77)

PROGRAM, ZRODLA = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
ZRZUTY = sys.argv[3] if len(sys.argv) > 3 else None
if not shutil.which("chromium") or not shutil.which("chromedriver"):
    print("chromium or chromedriver not installed: the browser test is skipped")
    sys.exit(77)


# The worksheet form with its choices and its class list refused.
ZLY_ARKUSZ = "arkusz.pdf?poziom=7&grupy=2&jednostka=CM&klucz-w-arkuszu=tak&uczniowie=Ala%0D%0A" + "x" * 61


def program(*argumenty, folder=None):
    wynik = subprocess.run([PROGRAM, *argumenty], cwd=folder or ZRODLA, capture_output=True, check=False)
    return wynik


def odlaczony(element):
    """Whether the element is gone with its page. Chromium says so either as
    a stale reference or, while the new page is being built, as a node that
    no longer belongs to the document."""
    try:
        element.is_enabled()
        return False
    except WebDriverException:
        return True


class Przegladarka(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.robocze = tempfile.mkdtemp(prefix="trojkaty-przegladarka-")
        cls.pobrane = os.path.join(cls.robocze, "pobrane")
        os.mkdir(cls.pobrane)
        cls.serwer = subprocess.Popen([PROGRAM, "serwer", "--port", "0"], cwd=ZRODLA, stdout=subprocess.PIPE,
                                      text=True)
        linia = cls.serwer.stdout.readline()
        cls.adres = re.search(r"http://127\.0\.0\.1:\d+/", linia).group(0)

        opcje = webdriver.ChromeOptions()
        opcje.binary_location = shutil.which("chromium")
        for o in ("--headless=new", "--no-sandbox", "--disable-gpu", "--disable-dev-shm-usage", "--no-first-run",
                  "--disable-background-networking", "--disable-component-update", "--disable-sync",
                  "--window-size=1200,1000", "--user-data-dir=" + os.path.join(cls.robocze, "profil"), "--lang=pl"):
            opcje.add_argument(o)
        # A Polish teacher's browser: "/" is the Polish page (an English one is sent to /?jezyk=en).
        opcje.add_experimental_option("prefs", {
            "intl.accept_languages": "pl-PL,pl",
            "download.default_directory": cls.pobrane,
            "download.prompt_for_download": False,
            "profile.managed_default_content_settings.javascript": 2,
        })
        cls.przegladarka = webdriver.Chrome(service=Service(shutil.which("chromedriver")), options=opcje)
        cls.przegladarka.execute_cdp_cmd("Page.setDownloadBehavior",
                                         {"behavior": "allow", "downloadPath": cls.pobrane})

    @classmethod
    def tearDownClass(cls):
        cls.przegladarka.quit()
        cls.serwer.terminate()
        cls.serwer.wait(10)
        shutil.rmtree(cls.robocze, ignore_errors=True)

    # --- helpers
    def otworz(self, sciezka=""):
        self.przegladarka.get(self.adres + sciezka)

    def numery_wierszy(self):
        return [int(a.text) for a in self.przegladarka.find_elements(By.CSS_SELECTOR, "tbody tr td:first-child a")]

    def pole(self, nazwa):
        return self.przegladarka.find_element(By.NAME, nazwa)

    def wyslij(self, pole, nowa_strona=True):
        formularz = pole.find_element(By.XPATH, "ancestor::form")
        formularz.find_element(By.CSS_SELECTOR, "button[type=submit]").click()
        # The click does not wait for the answer: read nothing off the old page.
        if nowa_strona:
            WebDriverWait(self.przegladarka, 30).until(lambda _: odlaczony(formularz))

    def blad_w_slowach_strony(self, nazwa, wartosc, komunikat, *argumenty):
        """Types a value into a field and sends the form: the command line
        refuses the same value, and the page says so in its own words, the
        field marked."""
        pole = self.pole(nazwa)
        pole.clear()
        pole.send_keys(wartosc)
        self.wyslij(pole)
        self.assertEqual(self.przegladarka.find_element(By.CSS_SELECTOR, ".blad").text, komunikat)
        self.assertEqual(self.pole(nazwa).get_attribute("aria-invalid"), "true")
        self.assertEqual(program(*argumenty).returncode, 2)

    def pobierz(self, odnosnik):
        nazwa = odnosnik.get_attribute("download")
        sciezka = os.path.join(self.pobrane, nazwa)
        if os.path.exists(sciezka):
            os.remove(sciezka)
        odnosnik.click()
        koniec = time.time() + 20
        while time.time() < koniec:
            if os.path.exists(sciezka) and not os.path.exists(sciezka + ".crdownload"):
                with open(sciezka, "rb") as plik:
                    return nazwa, plik.read()
            time.sleep(0.1)
        self.fail("not downloaded: " + nazwa)

    def pliki_programu(self, *argumenty, opcja_folderu="--katalog"):
        folder = tempfile.mkdtemp(dir=self.robocze)
        wynik = program(*argumenty, opcja_folderu, folder)
        self.assertEqual(wynik.returncode, 0, wynik.stderr)
        pliki = {}
        for nazwa in os.listdir(folder):
            with open(os.path.join(folder, nazwa), "rb") as plik:
                pliki[nazwa] = plik.read()
        return pliki

    # --- the checks
    def test_1_table_pages_and_jump(self):
        self.otworz()
        self.assertEqual(self.przegladarka.title, "Katalog trójkątów")
        self.assertEqual(self.przegladarka.find_elements(By.TAG_NAME, "script"), [])
        self.assertEqual(self.numery_wierszy(), list(range(1, 21)))
        if ZRZUTY:
            self.przegladarka.save_screenshot(os.path.join(ZRZUTY, "strona_katalog.png"))
        self.przegladarka.find_element(By.CSS_SELECTOR, "a[rel=next]").click()
        self.assertEqual(self.numery_wierszy(), list(range(21, 41)))
        self.przegladarka.find_element(By.CSS_SELECTOR, "a[rel=last]").click()
        self.assertEqual(self.numery_wierszy(), list(range(961, 974)))
        numer = self.pole("numer")
        numer.clear()
        numer.send_keys("57")
        self.wyslij(numer)
        self.assertEqual(self.numery_wierszy(), list(range(41, 61)))
        self.assertEqual(self.przegladarka.find_element(By.CSS_SELECTOR, "tr.wskazany a").text, "57")

    def test_2_filters_agree_with_szukaj(self):
        self.otworz()
        bok = self.pole("bok")
        bok.send_keys("25")
        self.pole("prostokatny").click()
        self.wyslij(bok)
        csv = program("szukaj", "--bok", "25", "--prostokatny", "--format", "csv").stdout.decode()
        oczekiwane = [int(linia.split(",")[0]) for linia in csv.splitlines()[1:]]
        self.assertTrue(oczekiwane)
        self.assertEqual(self.numery_wierszy(), oczekiwane)
        # A bad value, typed with Polish letters: the page's words, the form kept.
        self.blad_w_slowach_strony("bok", "25ż", "Pole „Jeden z boków a, b, c równy” przyjmuje liczbę całkowitą, "
                                   "a wpisano „25ż”.", "szukaj", "--bok", "25ż")
        self.assertEqual(self.pole("bok").get_attribute("value"), "25ż")
        # A whole hb alone, its checkbox as the command line's flag.
        self.otworz()
        self.pole("hb-calkowita").click()
        obwod = self.pole("obwod-do")
        obwod.send_keys("60")
        self.wyslij(obwod)
        csv = program("szukaj", "--hb-calkowita", "--obwod-do", "60", "--format", "csv").stdout.decode()
        oczekiwane = [int(linia.split(",")[0]) for linia in csv.splitlines()[1:]]
        self.assertTrue(oczekiwane)
        self.assertEqual(self.numery_wierszy(), oczekiwane[:20])
        self.assertTrue(self.pole("hb-calkowita").is_selected())

    def test_3_triangle_and_its_files(self):
        self.otworz()
        self.przegladarka.find_element(By.LINK_TEXT, "19").click()
        self.assertEqual(self.przegladarka.find_element(By.TAG_NAME, "h1").text, "Trójkąt nr 19")
        # The labelled figure inline, its letters and lengths as text.
        napisy = [t.text for t in self.przegladarka.find_elements(By.CSS_SELECTOR, "figure.rysunek svg text")]
        self.assertIn("A", napisy)
        self.assertIn("ha = 12", napisy)
        # The triangle's own files, as zapisz N, zapisz N --format ggb and rysuj N write them.
        oczekiwane = self.pliki_programu("zapisz", "19", "--format", "zir,ggb")
        oczekiwane.update(self.pliki_programu("rysuj", "19"))
        self.assertEqual(sorted(oczekiwane), ["trojkat_19.ggb", "trojkat_19.svg", "trojkat_19.zir"])
        pobrane = dict(self.pobierz(a) for a in self.przegladarka.find_elements(By.CSS_SELECTOR, "figure ul.pliki a"))
        self.assertEqual(pobrane, oczekiwane)
        drugi = self.pole("drugi")
        drugi.send_keys("312")
        self.wyslij(drugi)
        if ZRZUTY:
            self.przegladarka.save_screenshot(os.path.join(ZRZUTY, "strona_trojkat.png"))
        oczekiwane = self.pliki_programu("zapisz", "19", "312", "--format", "zir,ggb")
        oczekiwane.update(self.pliki_programu("rysuj", "19", "312"))
        odnosniki = self.przegladarka.find_elements(By.CSS_SELECTOR, "section ul.pliki a")
        pobrane = dict(self.pobierz(a) for a in odnosniki)
        self.assertEqual(sorted(pobrane), sorted(oczekiwane))
        for nazwa, tresc in oczekiwane.items():
            self.assertEqual(pobrane[nazwa], tresc, nazwa)

        # Beside another triangle: each half its own measures and figure, each linking back.
        porownaj = self.pole("numer2")
        porownaj.send_keys("312")
        self.wyslij(porownaj)
        self.assertEqual(self.przegladarka.find_element(By.TAG_NAME, "h1").text, "Trójkąty nr 19 i nr 312 obok siebie")
        polowy = self.przegladarka.find_elements(By.CSS_SELECTOR, ".porownanie section")
        self.assertEqual([p.find_element(By.TAG_NAME, "h2").text for p in polowy], ["Trójkąt nr 19", "Trójkąt nr 312"])
        for polowa in polowy:
            self.assertTrue(polowa.find_elements(By.CSS_SELECTOR, "table.miary"))
            self.assertIn("A", [t.text for t in polowa.find_elements(By.CSS_SELECTOR, "figure.rysunek svg text")])
        lewa, prawa = (p.rect for p in polowy)
        self.assertLess(lewa["x"] + lewa["width"], prawa["x"] + 1, "side by side at this width")
        polowy[0].find_element(By.CSS_SELECTOR, "h2 a").click()
        self.assertEqual(self.przegladarka.find_element(By.TAG_NAME, "h1").text, "Trójkąt nr 19")

        for nazwa, wartosc in (("g1", "4"), ("g2", "4"), ("g3", "6")):
            self.pole(nazwa).send_keys(wartosc)
        self.wyslij(self.pole("g1"))
        oczekiwane = self.pliki_programu("zapisz", "19", "--podstawy", "4,4,6", "--format", "zir,ggb")
        odnosniki = [a for a in self.przegladarka.find_elements(By.CSS_SELECTOR, "section ul.pliki a")
                     if not a.get_attribute("download").endswith(".svg")]
        pobrane = dict(self.pobierz(a) for a in odnosniki)
        self.assertEqual(sorted(pobrane), sorted(oczekiwane))
        for nazwa, tresc in oczekiwane.items():
            self.assertEqual(pobrane[nazwa], tresc, nazwa)

    def wartosc(self, wyrazenie):
        """An expression evaluated through DevTools (the page's own scripts stay off)."""
        return self.przegladarka.execute_cdp_cmd("Runtime.evaluate", {"expression": wyrazenie,
                                                                      "returnByValue": True})["result"]["value"]

    def test_7_figure_readable_at_1280_and_390(self):
        """The figure drawn for the screen: every label at least 14 px tall on
        a 1280 px screen and 12 px on a 390 px phone, the figure whole within
        the screen; measured on the smallest and the largest triangles and one
        long and flat."""
        try:
            for szerokosc, najmniej in ((1280, 14), (390, 12)):
                self.przegladarka.execute_cdp_cmd("Emulation.setDeviceMetricsOverride", {
                    "width": szerokosc, "height": 900, "deviceScaleFactor": 1, "mobile": szerokosc < 500})
                for numer in (1, 19, 57, 973):
                    with self.subTest(szerokosc=szerokosc, numer=numer):
                        self.otworz(f"trojkat?numer={numer}")
                        napisy = self.wartosc("""[...document.querySelectorAll('figure.rysunek svg text')].map(t => {
                            const r = t.getBoundingClientRect();
                            return [t.textContent, r.height, parseFloat(getComputedStyle(t).fontSize) *
                                    t.ownerSVGElement.getScreenCTM().a, r.left, r.right];
                        })""")
                        self.assertGreaterEqual(len(napisy), 9)
                        for tekst, wysokosc, czcionka, lewa, prawa in napisy:
                            self.assertGreaterEqual(wysokosc, najmniej, tekst)
                            self.assertGreaterEqual(czcionka, najmniej, tekst)
                            self.assertGreaterEqual(lewa, 0, tekst)
                            self.assertLessEqual(prawa, szerokosc, tekst)
                        self.assertLessEqual(self.wartosc("document.documentElement.scrollWidth"), szerokosc)
                        if ZRZUTY and numer == 57:
                            self.przegladarka.save_screenshot(os.path.join(ZRZUTY, f"strona_rysunek_{szerokosc}.png"))
        finally:
            self.przegladarka.execute_cdp_cmd("Emulation.clearDeviceMetricsOverride", {})

    def test_5_phone_and_print(self):
        # A 390 px phone: nothing wider than the screen but the table, which scrolls in its own box.
        self.przegladarka.execute_cdp_cmd("Emulation.setDeviceMetricsOverride",
                                          {"width": 390, "height": 844, "deviceScaleFactor": 1, "mobile": True})
        try:
            for sciezka in ("", "?bok=25", "trojkat?numer=57", "arkusz", "?bok=abc", "cwiczenia", ZLY_ARKUSZ,
                            "?jezyk=en", "arkusz?jezyk=en", "?bok=abc&jezyk=en", "trojkat?numer=57&jezyk=en",
                            "cwiczenie?rodzaj=trapez&poziom=3&ziarno=3&P=1&L=x&rozwiazanie=1",
                            "cwiczenie?rodzaj=wysokosci&poziom=3&ziarno=2&hb=12345678901234567890"):
                with self.subTest(sciezka=sciezka):
                    self.otworz(sciezka)
                    self.assertLessEqual(self.wartosc("document.documentElement.scrollWidth"), 390)
                    szersze = self.wartosc("""[...document.querySelectorAll('body *')].filter(e => {
                        const r = e.getBoundingClientRect();
                        return r.width > 0 && (r.left < 0 || r.right > 390.5) && !e.closest('table:not(.miary)');
                    }).map(e => e.tagName + (e.id ? '#' + e.id : '')).slice(0, 5).join(' ')""")
                    self.assertEqual(szersze, "", "reaching past a 390 px screen")
            self.otworz("")
            self.assertEqual(self.wartosc("getComputedStyle(document.querySelector('main table')).overflowX"), "auto")
            if ZRZUTY:
                self.przegladarka.save_screenshot(os.path.join(ZRZUTY, "strona_telefon.png"))
                for sciezka, plik in (("?jezyk=en", "strona_telefon_en.png"), ("arkusz?jezyk=en", "arkusz_telefon_en.png")):
                    self.otworz(sciezka)
                    self.przegladarka.save_screenshot(os.path.join(ZRZUTY, plik))
        finally:
            self.przegladarka.execute_cdp_cmd("Emulation.clearDeviceMetricsOverride", {})

        # Printed: no forms, no navigation, links as plain text, table rows whole.
        self.przegladarka.execute_cdp_cmd("Emulation.setEmulatedMedia", {"media": "print"})
        try:
            for sciezka in ("?bok=25", "trojkat?numer=57"):
                with self.subTest(druk=sciezka):
                    self.otworz(sciezka)
                    widoczne = self.wartosc("""[...document.querySelectorAll('form, input, button, header, nav')]
                        .filter(e => e.getClientRects().length > 0).length""")
                    self.assertEqual(widoczne, 0)
                    self.assertEqual(self.wartosc("""[...document.querySelectorAll('a[href]')]
                        .filter(e => e.getClientRects().length > 0 && getComputedStyle(e).textDecorationLine != 'none')
                        .length"""), 0)
                    self.assertEqual(self.wartosc("""[...document.querySelectorAll('tr')]
                        .filter(e => getComputedStyle(e).breakInside != 'avoid').length"""), 0)
        finally:
            self.przegladarka.execute_cdp_cmd("Emulation.setEmulatedMedia", {"media": ""})

    def test_8_english_browser_and_the_switch(self):
        """An English browser's first visit lands on the English page; its switch leads to the same
        page in Polish, whose links then stay Polish; every link of an English page keeps jezyk=en."""
        self.przegladarka.execute_cdp_cmd("Network.enable", {})
        # Another browser: the Polish "/" this one keeps is not its.
        self.przegladarka.execute_cdp_cmd("Network.setCacheDisabled", {"cacheDisabled": True})
        self.przegladarka.execute_cdp_cmd("Network.setExtraHTTPHeaders", {"headers": {"Accept-Language": "en-GB,en"}})
        try:
            self.otworz("")
            self.assertTrue(self.przegladarka.current_url.endswith("/?jezyk=en"), self.przegladarka.current_url)
            self.assertEqual(self.wartosc("document.documentElement.lang"), "en")
            self.assertEqual(self.przegladarka.title, "Catalogue of triangles")
            odnosniki = self.wartosc("""[...document.querySelectorAll('a[href]')].map(a => a.getAttribute('href'))
                .filter(h => h.startsWith('/') && !h.includes('jezyk=en'))""")
            self.assertEqual(odnosniki, ["/?jezyk=pl"])
            self.przegladarka.find_element(By.LINK_TEXT, "Worksheet").click()
            self.assertTrue(self.przegladarka.current_url.endswith("/arkusz?jezyk=en"))
            self.przegladarka.find_element(By.CSS_SELECTOR, "button[formaction='/arkusz']").click()
            self.assertIn("jezyk=en", self.przegladarka.current_url)
            self.assertEqual(self.wartosc("document.documentElement.lang"), "en")
            self.przegladarka.find_element(By.LINK_TEXT, "Polski").click()
            self.assertIn("jezyk=pl", self.przegladarka.current_url)
            self.assertEqual(self.wartosc("document.documentElement.lang"), "pl")
            self.przegladarka.find_element(By.LINK_TEXT, "Katalog trójkątów").click()
            self.assertEqual(self.wartosc("document.documentElement.lang"), "pl")
            if ZRZUTY:
                self.otworz("?jezyk=en")
                self.przegladarka.save_screenshot(os.path.join(ZRZUTY, "strona_en.png"))
                self.otworz("arkusz?jezyk=en")
                self.przegladarka.save_screenshot(os.path.join(ZRZUTY, "arkusz_en.png"))
        finally:
            self.przegladarka.execute_cdp_cmd("Network.setExtraHTTPHeaders", {"headers": {}})
            self.przegladarka.execute_cdp_cmd("Network.setCacheDisabled", {"cacheDisabled": False})

    def test_6_no_wcag_violation(self):
        """axe-core (npm; TROJKATY_AXE names its axe.min.js) inside the real chromium on every kind of page:
        no WCAG 2.1 A or AA violation. axe needs scripts on; the page has none (its CSP allows none), and
        DevTools puts axe in."""
        axe = os.environ.get("TROJKATY_AXE", "")
        if not os.path.isfile(axe):
            self.skipTest("axe-core not installed (npm install axe-core; TROJKATY_AXE=.../axe.min.js)")
        opcje = webdriver.ChromeOptions()
        opcje.binary_location = shutil.which("chromium")
        for o in ("--headless=new", "--no-sandbox", "--disable-gpu", "--disable-dev-shm-usage", "--no-first-run",
                  "--window-size=1200,1000", "--user-data-dir=" + os.path.join(self.robocze, "profil-axe")):
            opcje.add_argument(o)
        przegladarka = webdriver.Chrome(service=Service(shutil.which("chromedriver")), options=opcje)
        with open(axe, encoding="utf-8") as plik:
            kod = plik.read()
        try:
            for szerokosc in (1200, 390):
                przegladarka.set_window_size(szerokosc, 1000)
                for sciezka in ("", "?bok=25&strona=2", "?numer=57", "?bok=abc", "?bok-do=%C5%BC%FF%01&bok-od=x",
                                "arkusz.pdf?bok=5&liczba=40", "arkusz?klucz=tak", "trojkat?numer=57",
                                "trojkat?numer=57&drugi=312", "trojkat?numer=57&g1=4&g2=4&g3=6", "trojkat?numer=0",
                                "arkusz", "arkusz.pdf?liczba=99", ZLY_ARKUSZ, "nie-ma", "porownanie?numer=57&numer2=312",
                                "porownanie?numer=57", "cwiczenia", "cwiczenia?numer=57",
                                "cwiczenie?rodzaj=boki&poziom=1&ziarno=1",
                                "cwiczenie?rodzaj=boki&poziom=1&ziarno=1&b=x&c=",
                                "cwiczenie?rodzaj=pole&numer=57&P=1&rozwiazanie=1",
                                "cwiczenie?rodzaj=wysokosci&poziom=3&ziarno=2&hb=1&hc=2",
                                "cwiczenie?rodzaj=pitagoras&poziom=2&ziarno=5", "cwiczenie?rodzaj=x&poziom=9",
                                # In English: the table, the form, their faults, a page still in Polish.
                                "?jezyk=en", "?bok=25&strona=2&jezyk=en", "?bok=abc&jezyk=en", "arkusz?jezyk=en",
                                "arkusz.pdf?liczba=99&jezyk=en", "nie-ma?jezyk=en", "trojkat?numer=57&jezyk=en",
                                "trojkat?numer=57&g1=4&g2=4&jezyk=en", "porownanie?numer=57&numer2=312&jezyk=en",
                                "cwiczenia?jezyk=en", "cwiczenie?rodzaj=pole&numer=57&P=1&rozwiazanie=1&jezyk=en",
                                "cwiczenie?rodzaj=wysokosci&poziom=3&ziarno=2&hb=1&hc=x&jezyk=en"):
                    with self.subTest(sciezka=sciezka, szerokosc=szerokosc):
                        przegladarka.get(self.adres + sciezka)
                        przegladarka.execute_cdp_cmd("Runtime.evaluate", {"expression": kod})
                        wynik = przegladarka.execute_cdp_cmd("Runtime.evaluate", {
                            "expression": "axe.run(document, {runOnly: {type: 'tag', values: ['wcag2a', 'wcag2aa', "
                                          "'wcag21a', 'wcag21aa']}}).then(r => JSON.stringify({zle: r.violations.map("
                                          "v => v.id + ': ' + v.nodes.map(n => n.html.slice(0, 100)).join(' | ')), "
                                          "dobre: r.passes.length}))",
                            "awaitPromise": True, "returnByValue": True})["result"]["value"]
                        wynik = json.loads(wynik)
                        self.assertGreater(wynik["dobre"], 0, "axe checked nothing")
                        self.assertEqual(wynik["zle"], [])
        finally:
            przegladarka.quit()

    def test_9_mixed_numbers_stacked_and_whole(self):
        """Each mixed number stacked in MathML on a 390 px phone and at 1280 px: one line high, never
        wrapped, the fraction's bar between numerator and denominator, and its text what a copy takes."""
        try:
            for szerokosc in (1280, 390):
                self.przegladarka.execute_cdp_cmd("Emulation.setDeviceMetricsOverride", {
                    "width": szerokosc, "height": 844, "deviceScaleFactor": 1, "mobile": szerokosc < 500})
                for sciezka in ("", "trojkat?numer=57", "porownanie?numer=57&numer2=312",
                                "cwiczenie?rodzaj=wysokosci&poziom=3&ziarno=2&rozwiazanie=1"):
                    with self.subTest(sciezka=sciezka, szerokosc=szerokosc):
                        self.otworz(sciezka)
                        liczby = self.wartosc("""[...document.querySelectorAll('.liczba')].map(e => {
                            const m = e.querySelector('math'), f = m.querySelector('mfrac');
                            const [l, d] = [...f.children].map(c => c.getBoundingClientRect());
                            const s = getSelection();
                            s.selectAllChildren(e.parentElement);
                            const kopia = s.toString();
                            s.removeAllRanges();
                            return [e.querySelector('.do-kopii').textContent, e.getClientRects().length,
                                    m.getClientRects().length, l.bottom <= d.top + 1, kopia,
                                    e.parentElement.textContent];
                        })""")
                        self.assertTrue(liczby, "no mixed number on the page")
                        for tekst, prostokaty, prostokaty_math, nad, kopia, caly in liczby:
                            self.assertRegex(tekst, r"^\d+ \d+/\d+$")
                            self.assertEqual((prostokaty, prostokaty_math), (1, 1), tekst)
                            self.assertTrue(nad, tekst)
                            self.assertIn(tekst, kopia)
                            # The copy holds the number once, not its MathML digits run together too.
                            self.assertNotIn(tekst.replace(" ", "").replace("/", ""), kopia.replace(" ", ""))
                        if ZRZUTY and sciezka.startswith("trojkat"):
                            self.przegladarka.save_screenshot(os.path.join(ZRZUTY, f"strona_ulamki_{szerokosc}.png"))
        finally:
            self.przegladarka.execute_cdp_cmd("Emulation.clearDeviceMetricsOverride", {})

    def test_8_practice_typed_and_judged(self):
        """Practice on triangle 57 from its page, JavaScript off: the area typed
        as a fraction is "Dobrze", the area without halving is the mistake the
        key names; the task's figure labelled as the triangle's page labels it."""
        with open(os.path.join(ZRODLA, "Dane", "bok_a1.txt")) as a1, \
                open(os.path.join(ZRODLA, "Dane", "bok_a2.txt")) as a2, \
                open(os.path.join(ZRODLA, "Dane", "wys_ha.txt")) as ha:
            wiersz = [[int(x.strip().rstrip(";")) for x in plik.read().split()][56] for plik in (a1, a2, ha)]
        dwa_p = (wiersz[0] + wiersz[1]) * wiersz[2]
        self.otworz("trojkat?numer=57")
        self.przegladarka.find_element(By.LINK_TEXT, "ćwiczenia na nim").click()
        WebDriverWait(self.przegladarka, 30).until(lambda p: "/cwiczenia" in p.current_url)
        self.przegladarka.find_element(By.CSS_SELECTOR, "a[href^='/cwiczenie?rodzaj=pole&poziom=1']").click()
        WebDriverWait(self.przegladarka, 30).until(lambda p: "/cwiczenie?" in p.current_url)
        self.assertIn("Trójkąt nr 57,", self.przegladarka.find_element(By.CSS_SELECTOR, "p.opis").text)
        napisy = self.wartosc("[...document.querySelectorAll('figure.rysunek svg text')].map(t => t.textContent)")
        self.assertIn(f"a = {wiersz[0] + wiersz[1]}", napisy)
        for wpisane, widac in ((f" {dwa_p}/2 ", "Dobrze"), (str(dwa_p), "pole bez dzielenia przez 2")):
            with self.subTest(wpisane=wpisane):
                pole = self.pole("P")
                pole.clear()
                pole.send_keys(wpisane)
                self.wyslij(pole)
                self.assertIn(widac, self.przegladarka.find_element(By.CSS_SELECTOR, "section.oceny").text)
                self.assertEqual(self.pole("P").get_attribute("value"), wpisane)
        self.assertIn("Jak poprawić", self.przegladarka.find_element(By.CSS_SELECTOR, "section.oceny").text)
        if ZRZUTY:
            self.przegladarka.execute_cdp_cmd("Emulation.setDeviceMetricsOverride",
                                              {"width": 390, "height": 700, "deviceScaleFactor": 1, "mobile": True})
            try:
                self.otworz(f"cwiczenie?rodzaj=pole&poziom=1&ziarno=1&numer=57&P={dwa_p}")
                self.przegladarka.save_screenshot(os.path.join(ZRZUTY, "strona_cwiczenie_telefon.png"))
            finally:
                self.przegladarka.execute_cdp_cmd("Emulation.clearDeviceMetricsOverride", {})

    def pobierz_przyciskiem(self, przycisk, nazwa):
        sciezka = os.path.join(self.pobrane, nazwa)
        if os.path.exists(sciezka):
            os.remove(sciezka)
        przycisk.click()  # a download: the page stays
        koniec = time.time() + 60
        while time.time() < koniec and (not os.path.exists(sciezka) or os.path.exists(sciezka + ".crdownload")):
            time.sleep(0.1)
        with open(sciezka, "rb") as plik:
            return plik.read()

    def test_4_worksheet_through_the_form(self):
        self.otworz()
        self.przegladarka.find_element(By.LINK_TEXT, "Arkusz zadań").click()
        # Today's defaults chosen: level 2, one group, no unit, the key apart.
        for nazwa, wartosc in (("poziom", "2"), ("grupy", "1"), ("jednostka", "")):
            self.assertEqual(Select(self.pole(nazwa)).first_selected_option.get_attribute("value"), wartosc)
        self.assertTrue(self.przegladarka.find_element(
            By.CSS_SELECTOR, "input[name=klucz-w-arkuszu][value='']").is_selected())
        self.pole("prostokatny").click()
        self.pole("obwod-do").send_keys("600")
        for rodzaj in ("boki", "pole"):
            self.przegladarka.find_element(By.CSS_SELECTOR, f"input[name=zadanie][value={rodzaj}]").click()
        for nazwa, wartosc in (("liczba", "2"), ("ziarno", "7"), ("tytul", "Klasa 7b: trójkąty")):
            self.pole(nazwa).send_keys(wartosc)
        Select(self.pole("grupy")).select_by_value("2")
        Select(self.pole("jednostka")).select_by_value("cm")
        opcje = ["--prostokatny", "--obwod-do", "600", "--zadania", "boki,pole", "--liczba", "2", "--grupy", "2",
                 "--ziarno", "7", "--tytul", "Klasa 7b: trójkąty", "--jednostka", "cm", "--dane",
                 os.path.join(ZRODLA, "Dane"), "-o", "arkusz.pdf"]
        folder = tempfile.mkdtemp(dir=self.robocze)
        # The key apart, as a default `arkusz` writes it: the sheet, and the key by the second button.
        wynik = program("arkusz", *opcje, folder=folder)
        self.assertEqual(wynik.returncode, 0, wynik.stderr)
        przyciski = self.przegladarka.find_elements(By.CSS_SELECTOR, "button[type=submit]")
        for przycisk, nazwa, plik in ((przyciski[0], "arkusz.pdf", "arkusz.pdf"),
                                      (przyciski[1], "klucz.pdf", "arkusz-klucz.pdf")):
            with self.subTest(plik=nazwa), open(os.path.join(folder, plik), "rb") as oczekiwany:
                self.assertEqual(self.pobierz_przyciskiem(przycisk, nazwa), oczekiwany.read())

        # The key at the end, chosen, and the class list typed: arkusz --klucz-w-arkuszu --uczniowie.
        self.przegladarka.find_element(By.CSS_SELECTOR, "input[name=klucz-w-arkuszu][value=tak]").click()
        self.pole("uczniowie").send_keys("Anna Nowak\nJan Kowalski\nZofia Żak\n")
        with open(os.path.join(folder, "uczniowie.txt"), "w", encoding="utf-8") as plik:
            plik.write("Anna Nowak\nJan Kowalski\nZofia Żak\n")
        wynik = program("arkusz", *opcje, "--klucz-w-arkuszu", "--uczniowie", "uczniowie.txt", folder=folder)
        self.assertEqual(wynik.returncode, 0, wynik.stderr)
        with open(os.path.join(folder, "arkusz.pdf"), "rb") as oczekiwany:
            self.assertEqual(self.pobierz_przyciskiem(przyciski[0], "arkusz.pdf"), oczekiwany.read())
        if ZRZUTY:
            self.przegladarka.save_screenshot(os.path.join(ZRZUTY, "strona_arkusz.png"))
        self.pole("uczniowie").clear()

        # A choice the command line refuses: the page's words, the form kept.
        self.blad_w_slowach_strony("liczba", "41", "Pole „Zadań w grupie (1 do 40)” przyjmuje liczbę całkowitą od 1 "
                                   "do 40, a wpisano „41”.", "arkusz", "--liczba", "41")
        self.assertEqual(self.pole("tytul").get_attribute("value"), "Klasa 7b: trójkąty")
        self.assertEqual(Select(self.pole("grupy")).first_selected_option.get_attribute("value"), "2")
        self.assertTrue(self.przegladarka.find_element(
            By.CSS_SELECTOR, "input[name=klucz-w-arkuszu][value=tak]").is_selected())
        if ZRZUTY:
            self.przegladarka.save_screenshot(os.path.join(ZRZUTY, "strona_blad.png"))


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1], verbosity=2)
