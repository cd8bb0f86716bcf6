//# allFunctionsCalledOnLoad
// (The line above, first in the program's script, has the browser compile all of the script
// while it streams in, instead of each function on the page's thread at its first call: most
// of them run as the page starts.)
