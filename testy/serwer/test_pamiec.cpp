// The server's cache of finished answers and its queue of files, as values:
// the cache bounded in bytes with the least recently used out first, its
// keys typed (a page's address, a request); the queue's two lines, so that
// waiting worksheets never turn a page away.
#include "serwer/kolejka.h"
#include "serwer/pamiec.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

AdresStrony adres(const std::string& sciezka, Parametry p = {})
{
    return {sciezka, std::move(p)};
}

constexpr std::size_t N = PamiecOdpowiedzi<std::string>::NARZUT;

// Each case: entries put in ('+', so many bytes) or looked up ('?'), in
// order, into a cache with room for 8 entries of 100 bytes; then which are kept.
TEST(PamiecOdpowiedzi, TheLeastRecentlyUsedGoFirstAndTheBoundHolds)
{
    const std::size_t MIEJSCE = 8 * (100 + N);
    struct Krok {
        char co;
        const char* sciezka;
        std::size_t bajty;
    };
    struct Przypadek {
        const char* opis;
        std::vector<Krok> kroki;
        std::vector<const char*> zostaja;
    };
    const std::vector<Krok> OSIEM = {{'+', "/1", 100}, {'+', "/2", 100}, {'+', "/3", 100}, {'+', "/4", 100},
                                     {'+', "/5", 100}, {'+', "/6", 100}, {'+', "/7", 100}, {'+', "/8", 100}};
    const auto i_potem = [&](std::vector<Krok> dalej) {
        std::vector<Krok> k = OSIEM;
        k.insert(k.end(), dalej.begin(), dalej.end());
        return k;
    };
    const Przypadek PRZYPADKI[] = {
        {"full", OSIEM, {"/1", "/2", "/3", "/4", "/5", "/6", "/7", "/8"}},
        {"the oldest out", i_potem({{'+', "/9", 100}}), {"/2", "/3", "/4", "/5", "/6", "/7", "/8", "/9"}},
        {"a look-up keeps it",
         i_potem({{'?', "/1", 0}, {'+', "/9", 100}}),
         {"/1", "/3", "/4", "/5", "/6", "/7", "/8", "/9"}},
        {"a large one pushes out as many as it needs",
         i_potem({{'?', "/1", 0}, {'+', "/9", 150}}),
         {"/1", "/4", "/5", "/6", "/7", "/8", "/9"}},
        {"larger than a quarter: not kept, nothing pushed out",
         i_potem({{'+', "/9", MIEJSCE / 4}}),
         {"/1", "/2", "/3", "/4", "/5", "/6", "/7", "/8"}},
    };
    for (const Przypadek& p : PRZYPADKI) {
        SCOPED_TRACE(p.opis);
        PamiecOdpowiedzi<std::string> pamiec(MIEJSCE);
        for (const Krok& k : p.kroki) {
            if (k.co == '+')
                pamiec.dodaj(adres(k.sciezka), k.sciezka, k.bajty);
            else
                EXPECT_EQ(pamiec.znajdz(adres(k.sciezka)), std::optional<std::string>(k.sciezka));
            EXPECT_LE(pamiec.bajty(), MIEJSCE);
        }
        std::vector<const char*> zostaja;
        for (const char* s : {"/1", "/2", "/3", "/4", "/5", "/6", "/7", "/8", "/9"}) {
            if (pamiec.znajdz(adres(s)))
                zostaja.push_back(s);
        }
        EXPECT_EQ(std::vector<std::string>(zostaja.begin(), zostaja.end()),
                  std::vector<std::string>(p.zostaja.begin(), p.zostaja.end()));
    }
}

// Different parameters, or the same in another order, are another page.
TEST(PamiecOdpowiedzi, APagesAddressIsItsPathAndParametersInOrder)
{
    PamiecOdpowiedzi<std::string> pamiec(1 << 20);
    pamiec.dodaj(adres("/", {{"bok", "5"}, {"ha", "4"}}), "5,4", 10);
    EXPECT_TRUE(pamiec.znajdz(adres("/", {{"bok", "5"}, {"ha", "4"}})));
    EXPECT_FALSE(pamiec.znajdz(adres("/", {{"ha", "4"}, {"bok", "5"}})));
    EXPECT_FALSE(pamiec.znajdz(adres("/", {{"bok", "54"}})));
    EXPECT_FALSE(pamiec.znajdz(adres("/", {{"bok5", ""}, {"ha", "4"}})));
    EXPECT_FALSE(pamiec.znajdz(adres("/trojkat", {{"bok", "5"}, {"ha", "4"}})));
}

// A request and a page's address never stand for each other, and a request
// is found by its value, however it was made.
TEST(PamiecOdpowiedzi, RequestsAreKeptByTheirValue)
{
    PamiecOdpowiedzi<std::string> pamiec(1 << 20);
    ZapytanieArkusza a;
    a.arkusz.poziom = 2;
    pamiec.dodaj(Zapytanie{a}, "poziom 2", 10);
    ZapytanieArkusza ten_sam;
    ten_sam.arkusz.poziom = 2;
    EXPECT_EQ(pamiec.znajdz(Zapytanie{ten_sam}), std::optional<std::string>("poziom 2"));
    ZapytanieArkusza inny = ten_sam;
    inny.arkusz.zamkniete = true;
    EXPECT_FALSE(pamiec.znajdz(Zapytanie{inny}));
    EXPECT_FALSE(pamiec.znajdz(Zapytanie{ZapytanieArkusza{}}));
    EXPECT_FALSE(pamiec.znajdz(adres("/arkusz.pdf", {{"poziom", "2"}})));
}

// The queue with one thread held by a first file: the downloads' line fills
// and refuses, the pages' line still takes a page, and the page is made
// before every download that waited.
TEST(KolejkaPlikow, APageIsNeverTurnedAwayForWaitingDownloads)
{
    std::mutex m;
    std::condition_variable cv;
    bool pusc = false;
    std::vector<std::string> kolejnosc;
    std::atomic<int> zrobione{0};
    constexpr std::size_t MIEJSC = 8;
    {
        Kolejka kolejka(1, MIEJSC);
        std::atomic<bool> zaczety{false};
        ASSERT_TRUE(kolejka.dodaj(
            [&](bool) {
                zaczety = true;
                std::unique_lock<std::mutex> l(m);
                cv.wait(l, [&] { return pusc; });
            },
            false));
        // The first is being made: room for MIEJSC more, then none.
        while (!zaczety)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        const auto plik = [&](int i) {
            return [&, i](bool) {
                const std::lock_guard<std::mutex> l(m);
                kolejnosc.push_back("plik " + std::to_string(i));
                ++zrobione;
            };
        };
        std::size_t przyjete = 0;
        for (int i = 0; i < 20; ++i)
            przyjete += kolejka.dodaj(plik(i), false) ? 1 : 0;
        EXPECT_EQ(przyjete, MIEJSC);
        EXPECT_TRUE(kolejka.dodaj(
            [&](bool) {
                const std::lock_guard<std::mutex> l(m);
                kolejnosc.push_back("strona");
                ++zrobione;
            },
            true));
        {
            const std::lock_guard<std::mutex> l(m);
            pusc = true;
        }
        cv.notify_all();
        while (zrobione < static_cast<int>(MIEJSC) + 1)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ASSERT_FALSE(kolejnosc.empty());
    EXPECT_EQ(kolejnosc.front(), "strona");
    EXPECT_EQ(kolejnosc.size(), MIEJSC + 1);
}

// What waits when the server ends is answered at once, told so; what is
// being made is finished.
TEST(KolejkaPlikow, WhatWaitsAtTheEndIsAnsweredAsEnding)
{
    std::mutex m;
    std::condition_variable cv;
    bool pusc = false;
    std::atomic<int> konczace{0};
    std::atomic<bool> pierwszy_skonczony{false};
    std::atomic<bool> zaczety{false};
    Kolejka kolejka(1, 1000000);  // full only when closing
    kolejka.dodaj(
        [&](bool) {
            zaczety = true;
            std::unique_lock<std::mutex> l(m);
            cv.wait(l, [&] { return pusc; });
            pierwszy_skonczony = true;
        },
        false);
    while (!zaczety)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    for (int i = 0; i < 3; ++i)
        kolejka.dodaj([&](bool koniec) { konczace += koniec ? 1 : 0; }, i == 0);
    std::thread konczy([&] { kolejka.zakoncz(); });
    // Closing once it refuses more (what it took meanwhile does nothing).
    while (kolejka.dodaj([](bool) {}, false))
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    {
        const std::lock_guard<std::mutex> l(m);
        pusc = true;
    }
    cv.notify_all();
    konczy.join();
    EXPECT_TRUE(pierwszy_skonczony);
    EXPECT_EQ(konczace, 3);
}

}  // namespace
