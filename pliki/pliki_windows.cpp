// Files on Windows: bounded reads of disk files only, and saves through a
// fresh temporary file created with CREATE_NEW, flushed, then moved over the
// target with write-through.
#include "pliki/pliki.h"

#include "pliki/platforma.h"

#include <algorithm>
#include <cstdio>
#include <windows.h>

namespace {

struct CechyUchwytu {
    using Typ = HANDLE;
    // CreateFileW reports failure with INVALID_HANDLE_VALUE, not with null, so this is the value
    // wazny() has to compare against.
    static HANDLE pusty() { return INVALID_HANDLE_VALUE; }
    static bool zamknij(HANDLE h) { return CloseHandle(h) != 0; }
};
using Uchwyt = Zasob<CechyUchwytu>;

// Paths are UTF-8 in the program and UTF-16 for the platform.
std::wstring szeroki(const std::string& tekst)
{
    // MultiByteToWideChar treats a length of 0 as an error, so the empty text is answered before
    // the call.
    if (tekst.empty())
        return L"";
    // The first call only measures, the second fills. The length is passed explicitly, so n counts
    // no terminating zero.
    const int n = MultiByteToWideChar(CP_UTF8, 0, tekst.data(), static_cast<int>(tekst.size()), nullptr, 0);
    std::wstring wynik(static_cast<std::size_t>(n), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, tekst.data(), static_cast<int>(tekst.size()), &wynik[0], n);
    return wynik;
}

std::string waski(const std::wstring& tekst)
{
    if (tekst.empty())
        return "";
    const int n =
        WideCharToMultiByte(CP_UTF8, 0, tekst.data(), static_cast<int>(tekst.size()), nullptr, 0, nullptr, nullptr);
    std::string wynik(static_cast<std::size_t>(n), '\0');
    WideCharToMultiByte(CP_UTF8, 0, tekst.data(), static_cast<int>(tekst.size()), &wynik[0], n, nullptr, nullptr);
    return wynik;
}

// Every error a save, a read or a write to standard output is known to meet.
const ZnanyKod ZNANE_KODY[] = {
    {ERROR_ACCESS_DENIED, Powod::brak_uprawnien},
    {ERROR_DISK_FULL, Powod::brak_miejsca},
    {ERROR_HANDLE_DISK_FULL, Powod::brak_miejsca},
    {ERROR_WRITE_PROTECT, Powod::tylko_do_odczytu},
    {ERROR_FILE_TOO_LARGE, Powod::za_duzy_plik},
    {ERROR_PATH_NOT_FOUND, Powod::brak_katalogu},
    {ERROR_FILE_NOT_FOUND, Powod::brak_katalogu},
    {ERROR_DIRECTORY, Powod::brak_katalogu},
    {ERROR_FILENAME_EXCED_RANGE, Powod::za_dluga_nazwa},
    {ERROR_INVALID_NAME, Powod::nieprawidlowa_nazwa},
    {ERROR_INVALID_PARAMETER, Powod::nieprawidlowa_nazwa},
    {ERROR_CRC, Powod::blad_urzadzenia},
    {ERROR_NOT_READY, Powod::blad_urzadzenia},
    {ERROR_WRITE_FAULT, Powod::blad_urzadzenia},
    {ERROR_READ_FAULT, Powod::blad_urzadzenia},
    {ERROR_GEN_FAILURE, Powod::blad_urzadzenia},
    {ERROR_IO_DEVICE, Powod::blad_urzadzenia},
    {ERROR_TOO_MANY_OPEN_FILES, Powod::za_duzo_plikow},
    {ERROR_NOT_ENOUGH_MEMORY, Powod::brak_pamieci},
    {ERROR_OUTOFMEMORY, Powod::brak_pamieci},
    {ERROR_SHARING_VIOLATION, Powod::plik_zajety},
    {ERROR_LOCK_VIOLATION, Powod::plik_zajety},
    {ERROR_FILE_EXISTS, Powod::nazwy_zajete},
    {ERROR_ALREADY_EXISTS, Powod::nazwy_zajete},
    {ERROR_NOT_SUPPORTED, Powod::nieobslugiwane},
    {ERROR_NOT_SAME_DEVICE, Powod::nieobslugiwane},
    {ERROR_BAD_NETPATH, Powod::blad_sieci},
    {ERROR_NETNAME_DELETED, Powod::blad_sieci},
    {ERROR_UNEXP_NET_ERR, Powod::blad_sieci},
    {ERROR_BROKEN_PIPE, Powod::odbiorca_zamknal},
    {ERROR_NO_DATA, Powod::odbiorca_zamknal},
    {ERROR_INVALID_HANDLE, Powod::zamkniety_deskryptor},
};

std::string powod(DWORD blad)
{
    return powod_zapisu(blad, ZNANE_KODY, sizeof ZNANE_KODY / sizeof ZNANE_KODY[0]);
}

// A fresh file that did not exist before: CREATE_NEW fails on any existing name.
HANDLE utworz_tymczasowy(const std::wstring& sciezka, std::wstring& nazwa)
{
    for (int proba = 0; proba < 100; ++proba) {
        // The shared builder counts UTF-8 bytes, while these limits are in UTF-16 units. No
        // character takes fewer bytes than units, so a name that fits in bytes fits here too.
        // MAX_PATH includes the terminating zero, hence the - 1.
        nazwa = szeroki(nazwa_tymczasowa(waski(sciezka), "\\/", 255, MAX_PATH - 1));
        // DELETE access lets usun_swoj mark the file for deletion through this handle; share mode
        // 0 keeps others from opening it until it is closed.
        const HANDLE h =
            CreateFileW(nazwa.c_str(), GENERIC_WRITE | DELETE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        // Only a name already taken is worth another draw; a different error ends the loop, and
        // its code is left for zapisz_plik to read.
        if (h != INVALID_HANDLE_VALUE
            || (GetLastError() != ERROR_FILE_EXISTS && GetLastError() != ERROR_ALREADY_EXISTS))
            return h;
    }
    // After 100 taken names the last error still says that the file exists, which the table turns
    // into nazwy_zajete.
    return INVALID_HANDLE_VALUE;
}

// Writes and flushes the whole text; 0 or the error of the first fault.
DWORD zapisz_wszystko(HANDLE h, const std::string& tresc)
{
    std::size_t zapisane = 0;
    while (zapisane < tresc.size()) {
        // WriteFile takes a 32-bit count, so the text goes out in pieces of at most 1 MiB: 2.5 MiB
        // takes three calls when each piece is written whole.
        const DWORD porcja = static_cast<DWORD>(std::min<std::size_t>(tresc.size() - zapisane, 1u << 20));
        DWORD n = 0;
        if (!WriteFile(h, tresc.data() + zapisane, porcja, &n, nullptr))
            return GetLastError();
        zapisane += n;
    }
    // Flushed before the move, so the target's name is not given to data still waiting in the
    // system's cache. An empty text skips the loop and comes straight here.
    return FlushFileBuffers(h) ? 0 : GetLastError();
}

// Removes the temporary file through its open handle, so only the file this
// save made can go; by its name only where the platform refuses that.
void usun_swoj(Uchwyt& plik, const std::wstring& nazwa)
{
    FILE_DISPOSITION_INFO usun{};
    usun.DeleteFile = TRUE;
    const bool oznaczony = SetFileInformationByHandle(plik.uchwyt(), FileDispositionInfo, &usun, sizeof usun) != 0;
    // The deletion mark takes effect when the handle closes. zamknij() also empties plik, so its
    // destructor does not close the handle again.
    plik.zamknij();
    if (!oznaczony)
        DeleteFileW(nazwa.c_str());
}

}  // namespace

std::string odczyt(const std::string& sciezka, std::size_t limit, std::string& tresc)
{
    const std::wstring nazwa = szeroki(sciezka);
    const DWORD atrybuty = GetFileAttributesW(nazwa.c_str());
    if (atrybuty == INVALID_FILE_ATTRIBUTES)
        return BRAK_PLIKU;
    if ((atrybuty & FILE_ATTRIBUTE_DIRECTORY) != 0)
        return PLIK_JEST_KATALOGIEM;
    const Uchwyt plik(CreateFileW(nazwa.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                  FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!plik.wazny())
        return BRAK_PLIKU;
    if (GetFileType(plik.uchwyt()) != FILE_TYPE_DISK)
        return NIE_ZWYKLY_PLIK;
    LARGE_INTEGER rozmiar{};
    if (!GetFileSizeEx(plik.uchwyt(), &rozmiar))
        return BLAD_ODCZYTU;
    if (static_cast<unsigned long long>(rozmiar.QuadPart) > limit)
        return za_duzy_plik(limit);
    std::string wczytane;
    char bufor[65536];
    for (;;) {
        DWORD n = 0;
        if (!ReadFile(plik.uchwyt(), bufor, sizeof bufor, &n, nullptr))
            return BLAD_ODCZYTU;
        if (n == 0)
            break;
        wczytane.append(bufor, n);
        if (wczytane.size() > limit)
            return za_duzy_plik(limit);
    }
    tresc.swap(wczytane);
    return "";
}

namespace {

// One file of a save, written and flushed beside its target.
struct Gotowy {
    std::wstring cel;
    std::wstring tymczasowy;  // empty once it has taken the target's name or is removed
    bool byl_stary = false;
    std::wstring kopia;  // a second name of the old file, while the moves go on
};

std::string przygotuj(const std::string& sciezka, const std::string& tresc, Gotowy& g)
{
    g.cel = szeroki(sciezka);
    const DWORD atrybuty = GetFileAttributesW(g.cel.c_str());
    g.byl_stary = atrybuty != INVALID_FILE_ATTRIBUTES;
    if (g.byl_stary && (atrybuty & FILE_ATTRIBUTE_DIRECTORY) != 0)
        return powod_zapisu(Powod::jest_katalog);
    // The move would be denied anyway, with a reason that blames the folder.
    if (g.byl_stary && (atrybuty & FILE_ATTRIBUTE_READONLY) != 0)
        return powod_zapisu(Powod::plik_tylko_do_odczytu);
    Uchwyt plik(utworz_tymczasowy(g.cel, g.tymczasowy));
    if (!plik.wazny()) {
        g.tymczasowy.clear();
        return powod(GetLastError());
    }
    DWORD blad = zapisz_wszystko(plik.uchwyt(), tresc);
    if (blad != 0) {
        usun_swoj(plik, g.tymczasowy);
        g.tymczasowy.clear();
        return powod(blad);
    }
    if (!plik.zamknij()) {
        blad = GetLastError();
        DeleteFileW(g.tymczasowy.c_str());
        g.tymczasowy.clear();
        return powod(blad);
    }
    return "";
}

// A hard link to the old file, so that it can be put back; empty where the
// file system gives none.
std::wstring kopia_starego(const std::wstring& cel)
{
    for (int proba = 0; proba < 100; ++proba) {
        const std::wstring nazwa = szeroki(nazwa_tymczasowa(waski(cel), "\\/", 255, MAX_PATH - 1));
        if (CreateHardLinkW(nazwa.c_str(), cel.c_str(), nullptr))
            return nazwa;
        if (GetLastError() != ERROR_ALREADY_EXISTS && GetLastError() != ERROR_FILE_EXISTS)
            break;
    }
    return L"";
}

// Every file moved over its target, or none: a failed move puts back the
// files the earlier ones replaced. 0 or the error, `ktory` naming its file.
DWORD podstaw(std::vector<Gotowy>& gotowe, std::size_t& ktory)
{
    for (std::size_t i = 0; i + 1 < gotowe.size(); ++i) {
        if (gotowe[i].byl_stary)
            gotowe[i].kopia = kopia_starego(gotowe[i].cel);
    }
    DWORD blad = 0;
    for (ktory = 0; ktory < gotowe.size(); ++ktory) {
        Gotowy& g = gotowe[ktory];
        // Write-through: the move is on disk when the call returns.
        if (!MoveFileExW(g.tymczasowy.c_str(), g.cel.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
            blad = GetLastError();
            break;
        }
        g.tymczasowy.clear();
    }
    for (std::size_t i = 0; blad != 0 && i < ktory; ++i) {
        Gotowy& g = gotowe[i];
        if (!g.kopia.empty()
            && MoveFileExW(g.kopia.c_str(), g.cel.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
            g.kopia.clear();
        else if (!g.byl_stary)
            DeleteFileW(g.cel.c_str());
    }
    for (Gotowy& g : gotowe) {
        if (!g.tymczasowy.empty())
            DeleteFileW(g.tymczasowy.c_str());
        if (!g.kopia.empty())
            DeleteFileW(g.kopia.c_str());
    }
    return blad;
}

}  // namespace

std::string zapis_razem(const std::vector<PlikDoZapisu>& pliki, std::size_t& ktory)
{
    std::vector<Gotowy> gotowe(pliki.size());
    for (ktory = 0; ktory < pliki.size(); ++ktory) {
        const std::string odmowa = przygotuj(pliki[ktory].sciezka, *pliki[ktory].tresc, gotowe[ktory]);
        if (odmowa.empty())
            continue;
        for (std::size_t i = 0; i < ktory; ++i)
            DeleteFileW(gotowe[i].tymczasowy.c_str());
        return odmowa;
    }
    const DWORD blad = podstaw(gotowe, ktory);
    return blad == 0 ? "" : powod(blad);
}

std::string folder_programu()
{
    wchar_t sciezka[MAX_PATH];
    // A path that does not fit is cut and the call returns the full buffer size, so n >= MAX_PATH
    // means a truncated path.
    const DWORD n = GetModuleFileNameW(nullptr, sciezka, MAX_PATH);
    if (n == 0 || n >= MAX_PATH)
        return "";
    const std::string program = waski(std::wstring(sciezka, n));
    const std::size_t ukosnik = program.find_last_of("\\/");
    return ukosnik == std::string::npos ? "" : program.substr(0, ukosnik);
}

bool nazwa_zajeta(const std::string& sciezka)
{
    // The attributes are those of a link itself, not of what it points to, so a broken link counts
    // as taken.
    return GetFileAttributesW(szeroki(sciezka).c_str()) != INVALID_FILE_ATTRIBUTES;
}

bool jest_folderem(const std::string& sciezka)
{
    const DWORD atrybuty = GetFileAttributesW(szeroki(sciezka).c_str());
    return atrybuty != INVALID_FILE_ATTRIBUTES && (atrybuty & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

// The extensions are not built for Windows.
std::string uruchomienie(const std::string& /*sciezka*/, char** /*argv*/)
{
    return "nie ma takiego pliku";
}

// Windows has no such signals: a closed pipe already fails the write.
void obsluz_sygnaly_polecenia() { }

std::string wypisanie(const std::string& tekst, bool nazwy_zapisanych)
{
    const bool calosc = std::fwrite(tekst.data(), 1, tekst.size(), stdout) == tekst.size();
    if (std::fflush(stdout) != 0 || !calosc) {
        const DWORD blad = GetLastError();
        if (blad == ERROR_INVALID_HANDLE && nazwy_zapisanych)
            return "";
        return blad == ERROR_NO_DATA || blad == ERROR_BROKEN_PIPE ? ODBIORCA_ODSZEDL : powod(blad);
    }
    return "";
}
