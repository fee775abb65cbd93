/*
 * Hands the command line to TrailpressMain and returns its result as the exit code.
 */
#include "Trailpress.h"

int main(int argc, char *argv[])
{
    return TrailpressMain(argc, argv);
}
