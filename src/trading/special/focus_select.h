// The edits of the special order pages select their whole text as they take the focus, so that typing replaces it.
#pragma once

class QLineEdit;

void SelectAllOnFocus(QLineEdit& edit);
