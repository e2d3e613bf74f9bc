import { startApp, startEnvironment, sleep } from '/work/wt/vouchers/tests/e2e/harness.mjs';
const env = await startEnvironment({ notifications: false });
const app = await startApp(env, {});
try {
  const r = await app.executeAsync(`
    const done = arguments[arguments.length - 1];
    const pdf = '%PDF-1.4\\n1 0 obj<</Type/Catalog/Pages 2 0 R>>endobj 2 0 obj<</Type/Pages/Kids[3 0 R]/Count 1>>endobj 3 0 obj<</Type/Page/Parent 2 0 R/MediaBox[0 0 595 842]>>endobj\\ntrailer<</Root 1 0 R>>\\n%%EOF';
    const url = URL.createObjectURL(new Blob([pdf], { type: 'application/pdf' }));
    const f = document.createElement('iframe');
    f.style.cssText = 'position:fixed;right:0;bottom:0;width:0;height:0;border:0;';
    let t = setTimeout(() => done({ loaded: false }), 8000);
    f.onload = () => { clearTimeout(t); setTimeout(() => {
      let info = { loaded: true, hasWindow: !!f.contentWindow };
      try { info.type = f.contentDocument && f.contentDocument.contentType; info.body = f.contentDocument && f.contentDocument.body && f.contentDocument.body.innerHTML.slice(0, 300); } catch (e) { info.docErr = String(e); }
      info.plugins = navigator.pdfViewerEnabled;
      done(info);
    }, 500); };
    f.src = url; document.body.appendChild(f);
  `);
  console.log(JSON.stringify(r));
} catch (e) { console.log('ERR', e.message); }
await app.stop(); await env.stop();
