// Prints "name value goal" for every figure, or for the one named. Fails when a figure is over its goal.
#include "Benchmarks/Figure.h"
#include "Core/Memory/MemoryManager.h"

#include <cstdlib>
#include <iomanip>
#include <iostream>

int main(int argc, char** argv)
{
    MemoryManager::ThreadInitialize();

    const std::string_view wanted = argc > 1 ? argv[1] : "";
    bool found = false;
    bool allMet = true;
    for (const Figure* figure : Figure::All())
    {
        if (!wanted.empty() && wanted != figure->GetName())
            continue;
        const double value = figure->Measure();
        std::cout << figure->GetName() << ' ' << std::setprecision(3) << value << ' ' << figure->GetGoal() << std::endl;
        found = true;
        allMet = allMet && value <= figure->GetGoal();
    }
    MemoryManager::ThreadCleanup();

    if (!found)
        std::cerr << "There is no benchmark named \"" << wanted << "\".\n";
    return found && allMet ? EXIT_SUCCESS : EXIT_FAILURE;
}
