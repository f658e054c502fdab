/*
 * Saves a file by one of two routes and reads files back for the bench's C programs. Both routes
 * write a temporary file beside the target and rename it over the name, so a failed write leaves
 * the old file alone; they share the loop that writes every byte and the close that keeps an
 * earlier failure. The two readers differ in ownership: one hands its malloc buffer to the caller,
 * the other frees its own and leaves only numbers.
 */
#include "zapis_wzorcowy.h"

#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

static int zapisz_wszystko(int fd, const char* tresc, size_t n)
{
    /* write may take fewer bytes than asked, so the loop goes on from where it stopped; with n at
       0 nothing is written. */
    while (n > 0) {
        const ssize_t zapisane = write(fd, tresc, n);
        if (zapisane < 0 && errno == EINTR)
            continue;
        if (zapisane <= 0)
            return -1;
        tresc += zapisane;
        n -= (size_t)zapisane;
    }
    return 0;
}

/* Closes `fd` whatever happened; 0 only when both the step and the close worked. */
static int zamknij_po(int fd, int wynik)
{
    const int zamkniety = close(fd);
    return wynik == 0 && zamkniety == 0 ? 0 : -1;
}

static int synchronizuj_folder(const char* folder)
{
    const int fd = open(folder, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return -1;
    /* The argument is evaluated first, so fsync runs while fd is still open. */
    return zamknij_po(fd, fsync(fd));
}

static int po_staremu(const char* cel, const char* tresc, size_t n)
{
    char tymczasowy[4096];
    if (snprintf(tymczasowy, sizeof tymczasowy, "%s.tmp", cel) >= (int)sizeof tymczasowy)
        return -1;
    const int fd = open(tymczasowy, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0)
        return -1;
    if (zamknij_po(fd, zapisz_wszystko(fd, tresc, n)) != 0)
        return -1;
    return rename(tymczasowy, cel);
}

static int bezpiecznie(const char* folder, const char* cel, const char* tresc, size_t n)
{
    char tymczasowy[4096];
    if (snprintf(tymczasowy, sizeof tymczasowy, "%s.XXXXXX", cel) >= (int)sizeof tymczasowy)
        return -1;
    /* mkstemp puts the real name into tymczasowy, which rename and unlink then use. */
    const int fd = mkstemp(tymczasowy);
    if (fd < 0)
        return -1;
    int wynik = zapisz_wszystko(fd, tresc, n);
    /* Synced before the rename, or a crash could leave the name on a file whose data never reached
       the disk. */
    if (wynik == 0)
        wynik = fsync(fd);
    if (zamknij_po(fd, wynik) != 0 || rename(tymczasowy, cel) != 0) {
        unlink(tymczasowy);
        return -1;
    }
    /* A failure here returns -1 although the new file already stands under its name. */
    return synchronizuj_folder(folder);
}

int zapisz_wzorcowo(const char* folder, const char* nazwa, const char* tresc, size_t n, enum sposob_zapisu sposob)
{
    char cel[4096];
    if (snprintf(cel, sizeof cel, "%s/%s", folder, nazwa) >= (int)sizeof cel) {
        errno = ENAMETOOLONG;
        return -1;
    }
    return sposob == ZAPIS_BEZPIECZNY ? bezpiecznie(folder, cel, tresc, n) : po_staremu(cel, tresc, n);
}

int sposob_z_nazwy(const char* nazwa)
{
    if (strcmp(nazwa, "po_staremu") == 0)
        return ZAPIS_PO_STAREMU;
    if (strcmp(nazwa, "bezpieczny") == 0)
        return ZAPIS_BEZPIECZNY;
    return -1;
}

char* wczytaj_caly(const char* sciezka, size_t* n)
{
    FILE* plik = fopen(sciezka, "rb");
    if (plik == NULL)
        return NULL;
    size_t pojemnosc = 1 << 16;
    char* tresc = malloc(pojemnosc);
    *n = 0;
    while (tresc != NULL) {
        *n += fread(tresc + *n, 1, pojemnosc - *n, plik);
        /* A short read means the end or an error. A file of exactly 65536 bytes fills the buffer,
           which doubles, and the next fread returns 0. */
        if (*n < pojemnosc)
            break;
        pojemnosc *= 2;
        char* wieksza = realloc(tresc, pojemnosc);
        /* A failed realloc leaves the old block allocated. */
        if (wieksza == NULL)
            free(tresc);
        tresc = wieksza;
    }
    const int blad = ferror(plik);
    fclose(plik);
    if (blad && tresc != NULL) {
        free(tresc);
        return NULL;
    }
    return tresc;
}

int liczby_wzorcowo(const char* sciezka, int* liczby, int ile)
{
    const int fd = open(sciezka, O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return -1;
    struct stat st;
    char* tresc = NULL;
    ssize_t n = -1;
    /* The extra byte keeps the request above zero for an empty file. */
    if (fstat(fd, &st) == 0 && (tresc = malloc((size_t)st.st_size + 1)) != NULL)
        n = read(fd, tresc, (size_t)st.st_size);
    close(fd);
    if (n < 0) {
        free(tresc);
        return -1;
    }
    int przeczytane = 0;
    /* Anything but a digit only separates: "12;-5" gives 12 and 5. */
    for (ssize_t i = 0; i < n && przeczytane < ile;) {
        if (tresc[i] < '0' || tresc[i] > '9') {
            ++i;
            continue;
        }
        int liczba = 0;
        while (i < n && tresc[i] >= '0' && tresc[i] <= '9')
            liczba = liczba * 10 + (tresc[i++] - '0');
        liczby[przeczytane++] = liczba;
    }
    free(tresc);
    return przeczytane;
}
