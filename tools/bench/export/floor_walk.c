/* The floor of a kelvo-export pass whose outputs all exist: a walk of both trees, the card and
 * the output folder, reading every folder's names once, with no allocation per entry.
 *   floor_walk CARD OUTDIR */
#include <dirent.h>
#include <stdio.h>
#include <string.h>

static long walk(char* path, size_t length)
{
    DIR* dir = opendir(path);
    if (!dir)
        return 0;
    long entries = 0;
    const struct dirent* entry;
    while ((entry = readdir(dir))) {
        if (entry->d_name[0] == '.')
            continue;
        ++entries;
        if (entry->d_type == DT_DIR) {
            const size_t name = strlen(entry->d_name);
            path[length] = '/';
            memcpy(path + length + 1, entry->d_name, name + 1);
            entries += walk(path, length + 1 + name);
            path[length] = 0;
        }
    }
    closedir(dir);
    return entries;
}

int main(int argc, char** argv)
{
    if (argc != 3) {
        fprintf(stderr, "usage: floor_walk CARD OUTDIR\n");
        return 2;
    }
    char path[8192];
    long total = 0;
    for (int i = 1; i < 3; ++i) {
        snprintf(path, sizeof path, "%s", argv[i]);
        total += walk(path, strlen(path));
    }
    printf("floor_walk %ld\n", total);
    return 0;
}
