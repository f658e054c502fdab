// Files on Windows: bounded reads of disk files only, and saves through a
// fresh temporary file created with CREATE_NEW, flushed, then moved over the
// target with write-through.
#include "console/console.h"

#include <algorithm>
#include <random>
#include <windows.h>

namespace {

const char* const BRAK_PLIKU = "nie mozna otworzyc pliku (brak pliku lub brak dostepu)";

// Closes the handle it holds when it goes out of scope.
class Uchwyt {
public:
    explicit Uchwyt(HANDLE h) : h_(h) {}
    // A copy would close the same handle a second time.
    Uchwyt(const Uchwyt&) = delete;
    Uchwyt& operator=(const Uchwyt&) = delete;
    ~Uchwyt()
    {
        if (h_ != INVALID_HANDLE_VALUE)
            CloseHandle(h_);
    }
    HANDLE h() const { return h_; }
    bool wazny() const { return h_ != INVALID_HANDLE_VALUE; }
    // Closes now; false when the close itself failed.
    bool zamknij()
    {
        const HANDLE h = h_;
        // Emptied before the close, so the destructor won't close the handle again, even when
        // CloseHandle fails.
        h_ = INVALID_HANDLE_VALUE;
        return CloseHandle(h) != 0;
    }

private:
    HANDLE h_;
};

// Paths are UTF-8 in the program and UTF-16 for the platform.
std::wstring szeroki(const std::string& tekst)
{
    // MultiByteToWideChar treats a length of zero as an error, so empty text never reaches it.
    if (tekst.empty())
        return L"";
    // The first call has no output buffer and only measures. The length is passed explicitly, so
    // no terminating zero is counted or converted.
    const int n = MultiByteToWideChar(CP_UTF8, 0, tekst.data(), static_cast<int>(tekst.size()), nullptr, 0);
    std::wstring wynik(static_cast<std::size_t>(n), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, tekst.data(), static_cast<int>(tekst.size()), &wynik[0], n);
    return wynik;
}

std::string powod_zapisu(DWORD blad)
{
    switch (blad) {
    case ERROR_ACCESS_DENIED:
        return "brak uprawnien do zapisu w katalogu";
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
        return "brak miejsca na dysku";
    case ERROR_WRITE_PROTECT:
        return "system plikow tylko do odczytu";
    case ERROR_FILE_TOO_LARGE:
        return "przekroczony dozwolony rozmiar pliku";
    case ERROR_PATH_NOT_FOUND:
        return "nie ma takiego katalogu";
    default:
        return "blad zapisu (kod " + std::to_string(blad) + ")";
    }
}

std::string za_duzy(std::size_t limit)
{
    return "plik jest za duzy (wiecej niz " + std::to_string(limit) + " bajtow)";
}

std::wstring nazwa_tymczasowa(const std::wstring& sciezka, std::random_device& los)
{
    static const wchar_t znaki[] = L"abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    // Both bounds are inclusive. The array has 63 elements with its terminating zero, so the
    // highest index is 63 - 2 = 61, the digit 9.
    std::uniform_int_distribution<std::size_t> wybor(0, sizeof znaki / sizeof znaki[0] - 2);
    std::wstring nazwa = sciezka + L".";
    for (int i = 0; i < 12; ++i)
        nazwa += znaki[wybor(los)];
    return nazwa + L".tmp";
}

// A fresh file that did not exist before: CREATE_NEW fails on any existing name.
HANDLE utworz_tymczasowy(const std::wstring& sciezka, std::wstring& nazwa)
{
    std::random_device los;
    // Only a name that is already taken leads to another try; any other error ends the loop at
    // once, since a new name would not cure it.
    for (int proba = 0; proba < 100; ++proba) {
        nazwa = nazwa_tymczasowa(sciezka, los);
        // DELETE access is what lets usun_swoj mark the file through this handle. Share mode 0
        // keeps others from opening it while it is being written.
        const HANDLE h = CreateFileW(nazwa.c_str(), GENERIC_WRITE | DELETE, 0, nullptr, CREATE_NEW,
                                     FILE_ATTRIBUTE_NORMAL, nullptr);
        if (h != INVALID_HANDLE_VALUE || (GetLastError() != ERROR_FILE_EXISTS && GetLastError() != ERROR_ALREADY_EXISTS))
            return h;
    }
    return INVALID_HANDLE_VALUE;
}

// Writes and flushes the whole text; 0 or the error of the first fault.
DWORD zapisz_wszystko(HANDLE h, const std::string& tresc)
{
    std::size_t zapisane = 0;
    while (zapisane < tresc.size()) {
        // WriteFile takes a 32-bit count, so the text goes in pieces of at most 1 MiB: 2500000
        // bytes are written as 1048576, 1048576 and 402848.
        const DWORD porcja = static_cast<DWORD>(std::min<std::size_t>(tresc.size() - zapisane, 1u << 20));
        DWORD n = 0;
        if (!WriteFile(h, tresc.data() + zapisane, porcja, &n, nullptr))
            return GetLastError();
        // Advances by what was really written, so a short write continues from where it stopped.
        zapisane += n;
    }
    // Empty text skips the loop and still gets its flush.
    return FlushFileBuffers(h) ? 0 : GetLastError();
}

// Marks the still open temporary file for deletion: only the file this save made goes.
void usun_swoj(HANDLE h)
{
    // The file disappears once the handle closes, which the caller's Uchwyt does on return.
    FILE_DISPOSITION_INFO usun{};
    usun.DeleteFile = TRUE;
    SetFileInformationByHandle(h, FileDispositionInfo, &usun, sizeof usun);
}

} // namespace

std::string czytaj_plik(const std::string& sciezka, std::size_t limit, std::string& tresc)
{
    const std::wstring nazwa = szeroki(sciezka);
    const DWORD atrybuty = GetFileAttributesW(nazwa.c_str());
    if (atrybuty == INVALID_FILE_ATTRIBUTES)
        return BRAK_PLIKU;
    if ((atrybuty & FILE_ATTRIBUTE_DIRECTORY) != 0)
        return "nie mozna odczytac pliku (to jest katalog)";
    // Sharing for reading only: the open fails if another process has the file open for writing,
    // and none can start writing during the read.
    const Uchwyt plik(CreateFileW(nazwa.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                  FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!plik.wazny())
        return BRAK_PLIKU;
    if (GetFileType(plik.h()) != FILE_TYPE_DISK)
        return "nie mozna odczytac pliku (to nie jest zwykly plik)";
    LARGE_INTEGER rozmiar{};
    if (!GetFileSizeEx(plik.h(), &rozmiar))
        return "nie mozna odczytac pliku";
    // Refuses by the reported size before anything is read.
    if (static_cast<unsigned long long>(rozmiar.QuadPart) > limit)
        return za_duzy(limit);
    std::string wczytane;
    char bufor[65536];
    for (;;) {
        DWORD n = 0;
        if (!ReadFile(plik.h(), bufor, sizeof bufor, &n, nullptr))
            return "nie mozna odczytac pliku";
        if (n == 0)
            break;
        wczytane.append(bufor, n);
        // The limit is also held against the bytes really read, so at most one buffer beyond it is
        // ever kept in memory.
        if (wczytane.size() > limit)
            return za_duzy(limit);
    }
    // The caller's string changes only here, after a complete read; every error return leaves it
    // as it was.
    tresc.swap(wczytane);
    return "";
}

std::string zapisz_plik(const std::string& sciezka, const std::string& tresc)
{
    const std::wstring cel = szeroki(sciezka);
    const DWORD atrybuty = GetFileAttributesW(cel.c_str());
    // A target that does not exist yet passes this test, as its attributes are invalid.
    if (atrybuty != INVALID_FILE_ATTRIBUTES && (atrybuty & FILE_ATTRIBUTE_DIRECTORY) != 0)
        return "istnieje katalog o tej nazwie";

    std::wstring tymczasowy;
    // The temporary name extends the target's own path, so both lie in one folder and the final
    // move is a rename within it.
    Uchwyt plik(utworz_tymczasowy(cel, tymczasowy));
    if (!plik.wazny())
        return powod_zapisu(GetLastError());
    DWORD blad = zapisz_wszystko(plik.h(), tresc);
    if (blad != 0) {
        // Must come before the return, while the handle is still open.
        usun_swoj(plik.h());
        return powod_zapisu(blad);
    }
    // The file has to be closed before the move, because its handle shares nothing. After a failed
    // close there is no handle left for usun_swoj, so the file is deleted by name.
    if (!plik.zamknij()) {
        blad = GetLastError();
        DeleteFileW(tymczasowy.c_str());
        return powod_zapisu(blad);
    }
    // Write-through: the move is on disk when the call returns.
    if (!MoveFileExW(tymczasowy.c_str(), cel.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        // The code is saved first because DeleteFileW may overwrite the last error.
        blad = GetLastError();
        DeleteFileW(tymczasowy.c_str());
        return powod_zapisu(blad);
    }
    return "";
}
