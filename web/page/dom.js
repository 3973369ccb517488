// The page's elements by their ids, looked up when used: the modules touch no element
// while they load, so that their plain functions also load outside a browser (node --test).
export function element(id) { return document.getElementById(id); }
