// The console on Windows: the picture's changes through the console API,
// _getch for keys (without echo and without Enter on its own).
#include "konsola/konsola.h"

#include "konsola/platforma.h"

#include <conio.h>
#include <cstdlib>
#include <windows.h>

namespace {

HANDLE wyjscie_konsoli()
{
    return GetStdHandle(STD_OUTPUT_HANDLE);
}

void ustaw_kursor(HANDLE konsola, int kolumna, int rzad)
{
    COORD pozycja;
    pozycja.X = static_cast<SHORT>(kolumna - 1);
    pozycja.Y = static_cast<SHORT>(rzad - 1);
    SetConsoleCursorPosition(konsola, pozycja);
}

void wyczysc(HANDLE konsola)
{
    CONSOLE_SCREEN_BUFFER_INFO informacje;
    if (!GetConsoleScreenBufferInfo(konsola, &informacje))
        return;
    const DWORD komorek = static_cast<DWORD>(informacje.dwSize.X) * static_cast<DWORD>(informacje.dwSize.Y);
    const COORD poczatek = {0, 0};
    DWORD zapisane = 0;
    FillConsoleOutputCharacterA(konsola, ' ', komorek, poczatek, &zapisane);
    FillConsoleOutputAttribute(konsola, informacje.wAttributes, komorek, poczatek, &zapisane);
}

}  // namespace

// An extended key comes as 0 or 224 and a second code: both taken here.
int pobierz_klawisz()
{
    const int kod = _getch();
    if (kod != 0 && kod != 224)
        return kod;
    (void)_getch();
    return KLAWISZ_POLKNIETY;
}

// Code 30 is written as it is: the console's code page draws it as the triangle.
void pokaz(const std::vector<Fragment>& fragmenty, bool od_nowa, int kolumna, int rzad, int)
{
    const HANDLE konsola = wyjscie_konsoli();
    if (od_nowa)
        wyczysc(konsola);
    for (const Fragment& o : fragmenty) {
        ustaw_kursor(konsola, o.kolumna, o.rzad);
        DWORD zapisane = 0;
        WriteConsoleA(konsola, o.tekst.data(), static_cast<DWORD>(o.tekst.size()), &zapisane, nullptr);
    }
    ustaw_kursor(konsola, kolumna, rzad);
}

void przygotuj_konsole() { }

// A closed standard handle is never given to the program's own files here.
void zajmij_standardowe_deskryptory() { }

void zakoncz_konsole()
{
    DWORD zapisane = 0;
    WriteConsoleA(wyjscie_konsoli(), "\r\n", 2, &zapisane, nullptr);
}

void zakoncz_program()
{
    throw KoniecWejscia{};
}
