import { testSheet } from '../drawings';

export default testSheet("The printed test page with outline, cross hairs and ruler", ["Test page", "Leading edge"]);
