/*
 * Moves one index through the step list in answer to the tutorial events, ending the old step
 * before running the new one. Listeners of the class-wide lists are notified before the index or a
 * step changes.
 */
#include "ui/tutorial_manager.h"

#include <stdexcept>
#include <string>

// An unset entry comes back as null and callers skip it, whereas a bad index throws.
MzTutorialBase* MzTutorialManager::Step(int index) const {
    if (index < 0 || index >= static_cast<int>(tutorials.size()))
        throw std::out_of_range("index " + std::to_string(index) + " of " +
                                std::to_string(tutorials.size()) + " tutorial steps");
    return tutorials[static_cast<std::size_t>(index)].Get();
}

void MzTutorialManager::OnStartTutorial() {
    onStartTutorial.Invoke();
    _currentIndex = 0;
    if (MzTutorialBase* step = Step(_currentIndex)) step->Run();
}

void MzTutorialManager::OnNextTutorial() {
    onNextTutorial.Invoke();
    // With 3 steps, index 1 moves on to 2; at index 2 the test 3 < 3 fails and the tutorial ends.
    if (_currentIndex + 1 < static_cast<int>(tutorials.size())) {
        if (MzTutorialBase* step = Step(_currentIndex)) step->End();
        ++_currentIndex;
        if (MzTutorialBase* step = Step(_currentIndex)) step->Run();
        return;
    }
    OnEndTutorial();
}

void MzTutorialManager::OnPreviousTutorial() {
    onPreviousTutorial.Invoke();
    if (_currentIndex - 1 < 0) return;
    if (MzTutorialBase* step = Step(_currentIndex)) step->End();
    --_currentIndex;
    if (MzTutorialBase* step = Step(_currentIndex)) step->Run();
}

void MzTutorialManager::OnEndTutorial() {
    onEndTutorial.Invoke();
    // Reset before the steps end, so their callbacks already read CurrentIndex() as 0.
    _currentIndex = 0;
    for (auto it = tutorials.rbegin(); it != tutorials.rend(); ++it)
        if (MzTutorialBase* step = it->Get()) step->End();
}
