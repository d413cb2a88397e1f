/*
 * Starts the program; run_application ends the process itself and never returns.
 */
#include "app/run_application.hpp"

int main() {
    velmorant::run_application();
}
