#pragma once
// The program's message boxes: makes the alerts show as the platform's message boxes.

void installMessageBoxAlerts();
