// The server's one cache of finished answers: bounded in bytes, the least
// recently used out first. An entry is found by a typed value (HasloPamieci):
// a page's address (the path and the decoded parameters, all a page depends
// on) or a request of the program (Zapytanie, equal exactly when every field is).
#pragma once

#include "serwer/serwer.h"

#include <cstdint>
#include <list>
#include <mutex>
#include <numeric>
#include <optional>
#include <string>
#include <unordered_map>
#include <variant>

struct AdresStrony {
    std::string sciezka;
    Parametry parametry;
    bool operator==(const AdresStrony& a) const { return sciezka == a.sciezka && parametry == a.parametry; }
};

using HasloPamieci = std::variant<AdresStrony, Zapytanie>;

struct SkrotHasla {
    std::size_t operator()(const HasloPamieci& k) const
    {
        if (const auto* z = std::get_if<Zapytanie>(&k))
            return SkrotZapytania{}(*z);
        const auto& a = std::get<AdresStrony>(k);
        std::uint64_t h = 0xcbf29ce484222325ULL;
        const auto dodaj = [&h](const std::string& t) {
            h = std::accumulate(t.begin(), t.end(), h, [](std::uint64_t w, char c) {
                return (w ^ static_cast<unsigned char>(c)) * 0x100000001b3ULL;
            });
            h = (h ^ t.size()) * 0x100000001b3ULL;  // the length ends each text
        };
        dodaj(a.sciezka);
        for (const auto& [nazwa, wartosc] : a.parametry) {
            dodaj(nazwa);
            dodaj(wartosc);
        }
        return static_cast<std::size_t>(h);
    }
};

// Thread-safe. An entry larger than a quarter of the whole is not kept (it
// would push out nearly everything else).
template <class Wartosc> class PamiecOdpowiedzi {
public:
    explicit PamiecOdpowiedzi(std::size_t najwiecej_bajtow) : najwiecej_(najwiecej_bajtow) { }

    std::optional<Wartosc> znajdz(const HasloPamieci& haslo)
    {
        const std::lock_guard<std::mutex> blokada(mutex_);
        const auto p = wpisy_.find(haslo);
        if (p == wpisy_.end())
            return std::nullopt;
        kolejnosc_.splice(kolejnosc_.begin(), kolejnosc_, p->second.miejsce);
        return p->second.wartosc;
    }

    // `bajty`: what the entry holds, its key and value together.
    void dodaj(const HasloPamieci& haslo, Wartosc wartosc, std::size_t bajty)
    {
        bajty += NARZUT;
        if (bajty > najwiecej_ / 4)
            return;
        const std::lock_guard<std::mutex> blokada(mutex_);
        const auto [p, nowy] = wpisy_.try_emplace(haslo);
        if (!nowy)
            return;  // made twice at once: the first one kept
        while (bajty_ + bajty > najwiecej_ && !kolejnosc_.empty()) {
            const auto najdawniej = wpisy_.find(*kolejnosc_.back());
            bajty_ -= najdawniej->second.bajty;
            kolejnosc_.pop_back();
            wpisy_.erase(najdawniej);
        }
        kolejnosc_.push_front(&p->first);
        p->second = {std::move(wartosc), bajty, kolejnosc_.begin()};
        bajty_ += bajty;
    }

    std::size_t bajty() const
    {
        const std::lock_guard<std::mutex> blokada(mutex_);
        return bajty_;
    }

    // What an entry costs beside its bytes: the map's node, the list's, the headers.
    static constexpr std::size_t NARZUT = 1024;

private:
    struct Wpis {
        Wartosc wartosc;
        std::size_t bajty = 0;
        typename std::list<const HasloPamieci*>::iterator miejsce;
    };

    mutable std::mutex mutex_;
    std::unordered_map<HasloPamieci, Wpis, SkrotHasla> wpisy_;
    std::list<const HasloPamieci*> kolejnosc_;  // the most recently used first
    std::size_t bajty_ = 0;
    std::size_t najwiecej_;
};
