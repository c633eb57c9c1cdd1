#pragma once

class QComboBox;

// Makes a drop-down answer only to choosing: a typed character (letter, digit,
// punctuation, space), Backspace and Enter are discarded, so that neither
// typing nor Qt's type-ahead search can change the answer, while arrow keys,
// Page Up/Down, Home/End, F4, Alt+Down, Tab and the mouse work as usual.
// In the open list Enter still picks the highlighted answer.
void descartarTecleo(QComboBox &combo);
