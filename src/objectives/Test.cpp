/*
 * Remembers a button press and lets the next player entry set the button's visibility from it.
 */
#include "objectives/Test.h"

#include "objectives/ObjectiveLinks.h"

void Test::HandPressed() {
    // The press itself hides nothing.
    buttonpressed = true;
}

void Test::OnBodyEnter(Collider& other) {
    if (ObjectiveLinks::IsTagged(other, "Player")) {
        ObjectiveLinks::Show(Handbtn, !buttonpressed);
    }
}
