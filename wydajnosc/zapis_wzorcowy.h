/* The file I/O of the bench's minimal C programs: the least a program must
   do to save a file, the reference of every save figure (mikro,
   zapis_minimalny, polecenie_minimalne), and reading a whole file. */
#ifndef ZAPIS_WZORCOWY_H
#define ZAPIS_WZORCOWY_H

#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

enum sposob_zapisu {
    /* How saves were written before: <name>.tmp truncated and written, then
       renamed over the name; nothing synced. */
    ZAPIS_PO_STAREMU,
    /* A safe save: a fresh temporary file created exclusively (mkstemp),
       written, synced and closed, renamed over the name, then the folder synced. */
    ZAPIS_BEZPIECZNY
};

/* Puts `n` bytes of `tresc` under `folder`/`nazwa`; 0, or -1 with errno set. */
int zapisz_wzorcowo(const char* folder, const char* nazwa, const char* tresc, size_t n, enum sposob_zapisu sposob);

/* The whole of `sciezka` in memory from malloc, its size in `n`; NULL on failure. */
char* wczytaj_caly(const char* sciezka, size_t* n);

/* The least a catalogue read can do: the whole file `sciezka` read with one
   open, fstat and read, and its first `ile` runs of digits put in `liczby`,
   with no check of what stands between them. The number of runs read, or -1
   when the file cannot be read. */
int liczby_wzorcowo(const char* sciezka, int* liczby, int ile);

/* "po_staremu" or "bezpieczny"; -1 for anything else. */
int sposob_z_nazwy(const char* nazwa);

#ifdef __cplusplus
}
#endif

#endif
