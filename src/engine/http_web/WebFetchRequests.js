// What the toolchain's fetch leaves out, for WebHttpClient: its requests are the browser's
// XMLHttpRequests, kept by id in Fetch.xhrs (id - 1) until the fetch is closed.
mergeInto(LibraryManager.library, {
  // Closing a fetch in flight only forgets its request, which would go on and report into freed memory:
  // this stops it first. An aborted request reports nothing more.
  fe_fetch_abort__deps: ['$Fetch'],
  fe_fetch_abort: function(id) {
    var xhr = Fetch.xhrs[id - 1];
    if (xhr) xhr.abort();
  },
  // 1 when the answer came from another address than the one asked for (the browser followed a redirect).
  fe_fetch_redirected__deps: ['$Fetch'],
  fe_fetch_redirected: function(id) {
    var xhr = Fetch.xhrs[id - 1];
    if (!xhr || !xhr.responseURL || !xhr.url_) return 0;
    return new URL(xhr.url_, location.href).href !== xhr.responseURL ? 1 : 0;
  },
});
