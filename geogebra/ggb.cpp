// The .ggb archive, through libzip.
#include "geogebra/geogebra.h"

#include "bledy/blad.h"
#include "jezyki/jezyki.h"

#include <zip.h>

#include <algorithm>
#include <memory>

namespace {

// Every entry dated 1 January 2000, 00:00 (MS-DOS date and time), whatever
// the clock and the time zone say.
constexpr zip_uint16_t DATA_WPISU = (20 << 9) | (1 << 5) | 1;
constexpr zip_uint16_t CZAS_WPISU = 0;

// Drops one reference to a libzip source, which is destroyed when its last reference goes.
struct ZwolnijZrodlo {
    void operator()(zip_source_t* z) const { zip_source_free(z); }
};
using Zrodlo = std::unique_ptr<zip_source_t, ZwolnijZrodlo>;

// libzip's failure, with its reason.

[[noreturn]] void blad(const char* co, const zip_error_t* z)
{
    // Works on a copy of the two codes, because zip_error_strerror stores the text it builds in
    // the error object; that text must be copied into powod before zip_error_fini releases it.
    zip_error_t e;
    zip_error_init(&e);
    zip_error_set(&e, zip_error_code_zip(z), zip_error_code_system(z));
    const std::string powod = std::string(co) + ": " + zip_error_strerror(&e);
    zip_error_fini(&e);
    throw Blad{KOD_PLIKU, wstaw(tr("Nie zapisano plikow .ggb: %s"), {powod})};
}

}  // namespace

std::string archiwum_ggb(const std::string& geogebra_xml)
{
    zip_error_t e;
    zip_error_init(&e);
    // The archive is made in memory and read back whole.
    Zrodlo pamiec(zip_source_buffer_create(nullptr, 0, 0, &e));
    if (!pamiec)
        blad("archiwum", &e);
    zip_t* zip = zip_open_from_source(pamiec.get(), ZIP_TRUNCATE, &e);
    if (zip == nullptr)
        blad("archiwum", &e);
    // An opened archive owns the source's reference and zip_close drops it. This second one,
    // released by pamiec, keeps the finished bytes readable afterwards.
    zip_source_keep(pamiec.get());
    // The 0 leaves the buffer with the caller: libzip reads geogebra_xml in place, as late as
    // zip_close.
    zip_source_t* plik = zip_source_buffer(zip, geogebra_xml.data(), geogebra_xml.size(), 0);
    const zip_int64_t i = plik == nullptr ? -1 : zip_file_add(zip, "geogebra.xml", plik, ZIP_FL_ENC_UTF_8);
    // The order matters: zip_close writes the archive and runs only once the entry, its
    // compression and its time are set. After it succeeds, zip must not be used again.
    if (i < 0 || zip_set_file_compression(zip, static_cast<zip_uint64_t>(i), ZIP_CM_DEFLATE, 9) < 0
        || zip_file_set_dostime(zip, static_cast<zip_uint64_t>(i), CZAS_WPISU, DATA_WPISU, 0) < 0
        || zip_close(zip) < 0) {
        // A successful zip_file_add takes plik over, so it is freed here only when it was not
        // added.
        if (plik != nullptr && i < 0)
            zip_source_free(plik);
        // Copied before zip_discard, which destroys the error along with the archive.
        zip_error_set(&e, zip_error_code_zip(zip_get_error(zip)), zip_error_code_system(zip_get_error(zip)));
        zip_discard(zip);
        blad("geogebra.xml", &e);
    }
    zip_stat_t stat;
    zip_stat_init(&stat);
    if (zip_source_open(pamiec.get()) < 0)
        blad("archiwum", zip_source_error(pamiec.get()));
    std::string wynik;
    if (zip_source_stat(pamiec.get(), &stat) == 0 && (stat.valid & ZIP_STAT_SIZE) != 0) {
        wynik.resize(stat.size);
        const zip_int64_t przeczytane = zip_source_read(pamiec.get(), wynik.data(), stat.size);
        // A short read counts as failure; an empty wynik signals it below, after the source is
        // closed.
        if (przeczytane < 0 || static_cast<zip_uint64_t>(przeczytane) != stat.size)
            wynik.clear();
    }
    zip_source_close(pamiec.get());
    zip_error_fini(&e);
    if (wynik.empty())
        throw Blad{KOD_PLIKU, tr("Nie zapisano plikow .ggb: archiwum: nie mozna odczytac")};
    return wynik;
}

std::vector<Plik> pliki_ggb(const std::vector<Konstrukcja>& konstrukcje)
{
    std::vector<Plik> pliki(konstrukcje.size());
    std::transform(konstrukcje.begin(), konstrukcje.end(), pliki.begin(), [](const Konstrukcja& k) {
        // "a.b.zir" gives "a.b.ggb"; a name without a dot is kept whole and gains ".ggb".
        return Plik{k.nazwa_pliku.substr(0, k.nazwa_pliku.rfind('.')) + ".ggb", archiwum_ggb(tresc_geogebra(k))};
    });
    return pliki;
}
