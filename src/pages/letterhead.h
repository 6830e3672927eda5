#pragma once
// The company's letterhead in the rich-text editor, from the company page and the layout page:
// the record is posted afterwards.

void EditLetterhead();
