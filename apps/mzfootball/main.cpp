#include "mzfootball/app.h"

int main(int argc, char** argv) {
    return mz::app::Main(argc, argv);
}
