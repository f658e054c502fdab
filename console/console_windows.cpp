// The console on Windows: the console API for the cursor and the screen,
// _getch for keys, whole lines from the standard input.
#include "console/console.h"

#include "console/platforma.h"

#include <conio.h>
#include <cstdlib>
#include <iostream>
#include <windows.h>

namespace {

HANDLE wyjscie_konsoli()
{
    return GetStdHandle(STD_OUTPUT_HANDLE);
}

} // namespace

// The cursor moves by an API call, outside the stream: flush first.
void gotoxy(int kolumna, int rzad)
{
    std::cout.flush();
    COORD pozycja;
    pozycja.X = static_cast<SHORT>(kolumna - 1);
    pozycja.Y = static_cast<SHORT>(rzad - 1);
    SetConsoleCursorPosition(wyjscie_konsoli(), pozycja);
}

void czysc_ekran()
{
    std::cout.flush();
    const HANDLE konsola = wyjscie_konsoli();
    CONSOLE_SCREEN_BUFFER_INFO informacje;
    if (!GetConsoleScreenBufferInfo(konsola, &informacje))
        return;
    const DWORD komorek = static_cast<DWORD>(informacje.dwSize.X) * static_cast<DWORD>(informacje.dwSize.Y);
    const COORD poczatek = {0, 0};
    DWORD zapisane = 0;
    FillConsoleOutputCharacterA(konsola, ' ', komorek, poczatek, &zapisane);
    FillConsoleOutputAttribute(konsola, informacje.wAttributes, komorek, poczatek, &zapisane);
    SetConsoleCursorPosition(konsola, poczatek);
}

int pobierz_kod()
{
    std::cout.flush();
    return _getch();
}

void tryb_klawiszy(bool)
{
    // _getch reads without echo and without Enter on its own.
}

bool czytaj_linie(std::string& linia)
{
    std::cout.flush();
    return static_cast<bool>(std::getline(std::cin, linia));
}

void przygotuj_konsole()
{
}

void zakoncz_konsole()
{
    std::cout << '\n';
    std::cout.flush();
}

void zakoncz_program()
{
    zakoncz_konsole();
    std::exit(0);
}
